#pragma once

// Qt describes a plain QWidget as a nameless "filler" and names the
// application after its reverse-DNS id. This gives the objects a screen
// reader meets their fitting role and words instead:
//   - the application: named by its name (desktop/Metadata.cmake);
//   - the drawing surface (SurfaceWidget): a canvas with a short name and a
//     description of how to draw;
//   - the About box (form2): an alert, named by its title "about", so that
//     a screen reader reads every line of it as it opens.
// Matched by class name, so neither window needs to know about it.
//
// Call once, before the application object is built, so that no interface
// is made (and cached) the old way first.
void installAccessibleRoles();
