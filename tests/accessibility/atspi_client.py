#!/usr/bin/python3
"""An AT-SPI client, as a screen reader or switch access sees the program.

Run by e2e_atspi.sh on a private accessibility bus; each command checks one
thing and exits 1 with a message when it does not hold:

  tree                       the application, its main window, the drawing
                             surface and the whole menu tree at start
  choose CAPTION...          chooses the item at that path of captions from
                             the menu bar with the item's action (doAction),
                             then checks the check marks of its group and the
                             state-change events a screen reader hears
  choose-every               the same for every item with a check mark
  menu-open CAPTION [yes|no] waits until that menu's popup shows, or not
  first-item CAPTION ITEM HOW
                             opens that menu of the bar by HOW (F10, pressed
                             with xdotool, or the ShowMenu action) and waits
                             to hear the menu get the focus, then ITEM, its
                             first item, a while later
  paper-focused              waits until the drawing surface has the focus
  minimised ROLE NAME        waits until that window, just minimised, is no
                             longer active, then checks that it still reads
                             its name
  about                      the About box: an alert titled "about" with its
                             named frame and picture, its labels and its OK
                             button, which has the focus and is not the
                             default button
  gone ROLE NAME             waits until no such window is left
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# Seconds to wait for what a busy machine, or the sanitizer build, is slow
# to show. Everything is polled: a pass takes only as long as it must.
PATIENCE = 60

# The menu tree in display order: a caption, then either the group of its
# check marks (None: a plain command) or the entries of its submenu.
MENUS = [
    ("めにゅー", [("おわる", None)]),
    ("いろ", [(c, "colour") for c in ["しろ", "あか", "あお", "きいろ", "みどり", "くろ", "にじ"]]),
    ("ペン", [("ふつう", [(c, "pen") for c in ["ほそい", "ふつう", "ふとい", "デカデカ"]])]
             + [(c, "pen") for c in ["しかく", "ほし", "スプレー", "しゃぎしゃぎ", "ぶくぶく"]]),
    ("マジック", [("かがみ", [(c, "magic") for c in ["じょうげ", "さゆう", "じょうげさゆう"]]),
                  ("まねまね", [(c, "magic") for c in ["じょうげ", "さゆう", "じょうげさゆう"]])]),
    ("あばうと", [("あばうと", None)]),
]
CHECKED_AT_START = {("いろ", "しろ"), ("ペン", "ふつう", "ほそい")}

SURFACE_NAME = "がようし"
SURFACE_DESCRIPTION = ("くろい　がようし。"
                       "マウスの　ボタンを　おしたまま　うごかすと、　えが　かけるよ。"
                       "いろと　ペンは　うえの　めにゅーで　えらんでね。")
ABOUT_NAME_LINE = "もふぱれ\u3000ver 0.1"
MENU_BAR_NAME = "めにゅーばー"
ABOUT_FRAME_NAME = "もふぱれの\u3000こと"
ABOUT_PICTURE_NAME = "もふぱれの\u3000え"


class Failure(Exception):
    pass


def pump(seconds):
    """Lets pyatspi take the events that arrived, for up to that long."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(what, check, patience=PATIENCE):
    """Polls check() until it returns something true, and returns that."""
    deadline = time.monotonic() + patience
    problem = None
    while True:
        try:
            result = check()
            if result:
                return result
        except (GLib.GError, RuntimeError, Failure) as error:  # the tree changes while we look
            problem = error
        if time.monotonic() >= deadline:
            raise Failure(f"{what} (after {patience} s){': ' + str(problem) if problem else ''}")
        pump(0.1)


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def describe(acc):
    return f"[{acc.getRoleName()}] {acc.name!r}"


def expect(acc, role, name, present=(), absent=()):
    """Checks an object's role, name and the states it must and must not have."""
    if acc.getRoleName() != role or acc.name != name:
        raise Failure(f"expected [{role}] {name!r}, found {describe(acc)}")
    have = states(acc)
    missing = set(present) - have
    extra = set(absent) & have
    if missing or extra:
        raise Failure(f"{describe(acc)} has states {sorted(have)}: missing {sorted(missing)}, unexpected {sorted(extra)}")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "もふぱれ":
            return app
    return None


def the_application():
    return wait_for("no application named もふぱれ on the accessibility bus", application)


def top_level(role, name):
    for window in children(the_application()):
        if window is not None and window.getRoleName() == role and window.name == name:
            return window
    return None


def main_window():
    return wait_for("the application has no frame もふぱれ", lambda: top_level("frame", "もふぱれ"))


def menu_bar():
    bars = [c for c in children(main_window()) if c.getRoleName() == "menu bar"]
    if len(bars) != 1:
        raise Failure(f"the main window has {len(bars)} menu bars")
    return bars[0]


def popup_of(item):
    """The popup menu an item opens, named with the item's caption."""
    kids = children(item)
    if len(kids) != 1:
        raise Failure(f"{describe(item)} holds {len(kids)} objects, not its one popup menu")
    expect(kids[0], "popup menu", item.name, present={"enabled"})
    return kids[0]


def item_at(path):
    """The menu item at a path of captions from the menu bar."""
    entries = children(menu_bar())
    for depth, caption in enumerate(path):
        matches = [e for e in entries if e.name == caption]
        if len(matches) != 1:
            raise Failure(f"{len(matches)} items named {caption!r} at {' > '.join(path[:depth]) or 'the menu bar'}")
        if depth == len(path) - 1:
            return matches[0]
        entries = children(popup_of(matches[0]))
    raise Failure("an empty path")


def checkable_items(entries=MENUS, path=()):
    """(path, group) of every item with a check mark, in menu order."""
    for caption, content in entries:
        if isinstance(content, list):
            yield from checkable_items(content, path + (caption,))
        elif content is not None:
            yield path + (caption,), content


def check_menu(entries, expected, path):
    """The objects of a menu bar or popup against the expected entries."""
    captions = [e.name for e in entries]
    wanted = [caption for caption, _ in expected]
    if captions != wanted:
        raise Failure(f"{' > '.join(path) or 'the menu bar'} shows {captions}, not {wanted}")
    for entry, (caption, content) in zip(entries, expected):
        here = path + (caption,)
        if isinstance(content, list):  # a menu, or a submenu
            showing = {"showing", "visible"} if not path else set()  # the bar's own entries
            expect(entry, "menu item", caption, present={"enabled", "sensitive"} | showing, absent={"checked"})
            check_menu(children(popup_of(entry)), content, here)
            continue
        checked = here in CHECKED_AT_START
        expect(entry, "menu item", caption, present={"enabled", "sensitive"} | ({"checked"} if checked else set()),
               absent=set() if checked else {"checked"})
        if children(entry):
            raise Failure(f"{describe(entry)} holds objects")
        if "Press" not in action_names(entry):
            raise Failure(f"{describe(entry)} offers no Press action, only {action_names(entry)}")


def action_names(acc):
    action = acc.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def command_tree():
    app = the_application()
    expect(app, "application", "もふぱれ")
    frame = main_window()
    wait_for("the main window never became active", lambda: "active" in states(frame))
    expect(frame, "frame", "もふぱれ", present={"active", "enabled", "resizable", "showing", "visible"})
    kids = children(frame)
    if sorted(k.getRoleName() for k in kids) != ["canvas", "menu bar"]:
        raise Failure(f"the main window holds {[describe(k) for k in kids]}, not a canvas and a menu bar")
    canvas = next(k for k in kids if k.getRoleName() == "canvas")
    expect(canvas, "canvas", SURFACE_NAME, present={"enabled", "showing", "visible"})
    if canvas.description != SURFACE_DESCRIPTION:
        raise Failure(f"the canvas's description is {canvas.description!r}")
    if children(canvas):
        raise Failure("the canvas holds objects")
    expect(menu_bar(), "menu bar", MENU_BAR_NAME, present={"enabled", "showing", "visible"})
    check_menu(children(menu_bar()), MENUS, ())
    print(f"ok: application もふぱれ, frame, canvas {SURFACE_NAME}, menu bar with "
          f"{len(MENUS)} menus and {sum(1 for _ in checkable_items())} items with check marks")


def checked_in(group):
    return {path for path, g in checkable_items() if g == group and "checked" in states(item_at(path))}


def choose(path):
    """Chooses an item with its action, as switch access does; checks the
    marks of its group and the events that announce them."""
    group = dict(checkable_items()).get(path)
    before = checked_in(group) if group else set()
    heard = []

    # An item is known by its caption and its menu's: the popups carry the
    # captions of their menus, and "じょうげ" stands in two of them.
    def listen(event):
        heard.append((event.source.parent.name, event.source.name, event.detail1))

    # The registry tells the program of a new listener before it answers
    # us, so the program knows of it before the action arrives; the pause
    # is only a margin.
    pyatspi.Registry.registerEventListener(listen, "object:state-changed:checked")
    pump(0.2)
    item = item_at(path)
    try:
        if not item.queryAction().doAction(action_names(item).index("Press")):
            raise Failure(f"{' > '.join(path)}: doAction refused")
    except GLib.GError:
        if path != ("めにゅー", "おわる"):  # the program may end before it answers
            raise
        return
    if group:
        wait_for(f"{' > '.join(path)} never got its check mark",
                 lambda: checked_in(group) == {path})
        expected = {(*path[-2:], 1)} if path not in before else set()
        expected |= {(*p[-2:], 0) for p in before if p != path}
        wait_for(f"choosing {' > '.join(path)}: heard {heard}, expected {sorted(expected)}",
                 lambda: set(heard) >= expected)
        print(f"ok: {' > '.join(path)} chosen by doAction: checked, others of the group not; heard {sorted(expected)}")
    pyatspi.Registry.deregisterEventListener(listen, "object:state-changed:checked")


def command_choose_every():
    marks = {}
    for path, group in checkable_items():
        choose(path)
        marks[group] = path
        # The other groups keep their marks.
        for other, kept in marks.items():
            if checked_in(other) != {kept}:
                raise Failure(f"after {' > '.join(path)}, the {other} group shows {checked_in(other)}")


def command_menu_open(caption, showing="yes"):
    want = showing == "yes"
    popup = popup_of(item_at((caption,)))
    wait_for(f"the menu {caption} {'never opened' if want else 'stayed open'}",
             lambda: ("showing" in states(popup)) == want)
    print(f"ok: the menu {caption} {'is open' if want else 'is closed'}")


def command_about():
    box = wait_for("no alert titled about", lambda: top_level("alert", "about"))
    wait_for("the About box never became active", lambda: "active" in states(box))
    expect(box, "alert", "about", present={"active", "enabled", "showing", "visible"})
    kids = children(box)
    if [k.getRoleName() for k in kids] != ["panel", "push button"]:
        raise Failure(f"the About box holds {[describe(k) for k in kids]}")
    frame, ok = kids
    expect(ok, "push button", "OK", present={"enabled", "focusable", "focused", "showing"}, absent={"is default"})
    if "Press" not in action_names(ok):
        raise Failure("OK offers no Press action")
    expect(frame, "panel", ABOUT_FRAME_NAME)
    parts = children(frame)
    if [p.getRoleName() for p in parts] != ["image", "label", "label", "label", "label"]:
        raise Failure(f"the About box's frame holds {[describe(p) for p in parts]}")
    expect(parts[0], "image", ABOUT_PICTURE_NAME)
    labels = parts[1:]
    if labels[0].name != ABOUT_NAME_LINE:
        raise Failure(f"the first label reads {labels[0].name!r}")
    if not all(label.name.strip() for label in labels):
        raise Failure(f"a label reads nothing: {[label.name for label in labels]}")
    print(f"ok: alert about with the labels {[label.name for label in labels]} and OK, which has the focus")


# A screen reader drops a focus event when a newer one is already waiting
# (Orca 43 does, and takes some milliseconds for each); the menu's own focus
# must come this long before its first item's to be heard.
MENU_NAME_LEAD = 0.3


def command_first_item(caption, first, how):
    """Opens a menu of the bar without the mouse and hears the menu get the
    focus, and its first item a while later, as when the arrow keys open it."""
    heard = []

    def listen(event):
        heard.append((event.source.parent.name, event.source.name, time.monotonic()))

    pyatspi.Registry.registerEventListener(listen, "focus:")
    pump(0.2)
    if how == "F10":
        subprocess.run(["xdotool", "key", "F10"], check=True)
    else:
        entry = item_at((caption,))
        if not entry.queryAction().doAction(action_names(entry).index("ShowMenu")):
            raise Failure(f"{caption}: ShowMenu refused")
    def moments(who):
        return [at for parent, name, at in heard if (parent, name) == who]

    wait_for(f"{caption} opened by {how}: heard focus on {heard}, not on {first}",
             lambda: moments((caption, first)))
    pyatspi.Registry.deregisterEventListener(listen, "focus:")
    expect(item_at((caption, first)), "menu item", first, present={"focused"})
    menu, item = moments((MENU_BAR_NAME, caption)), moments((caption, first))[0]
    if not menu or menu[0] > item - MENU_NAME_LEAD:
        raise Failure(f"{caption} opened by {how}: the menu's focus was not heard {MENU_NAME_LEAD} s before "
                      f"{first}'s: {[(p, n, round(at - item, 3)) for p, n, at in heard]}")
    print(f"ok: {caption} opened by {how}: the menu has the focus, {item - menu[0]:.2f} s later {first}")


def command_paper_focused():
    """The drawing surface has the focus, as a screen reader asks."""
    def canvas():
        found = [k for k in children(main_window()) if k.getRoleName() == "canvas"]
        return found[0] if len(found) == 1 and "focused" in states(found[0]) else None

    wait_for("the drawing surface never got the focus", canvas)
    expect(canvas(), "canvas", SURFACE_NAME, present={"focusable", "focused"})
    print(f"ok: {SURFACE_NAME} has the focus")


def command_minimised(role, name):
    """The window of that role, which the caller has just minimised (Qt
    reports no state for that over AT-SPI), once it is no longer active."""
    def inactive():
        windows = [w for w in children(the_application()) if w is not None and w.getRoleName() == role]
        if len(windows) != 1:
            raise Failure(f"the application has {len(windows)} windows of role {role}")
        return windows[0] if "active" not in states(windows[0]) else None

    window = wait_for(f"the {role} stayed active", inactive)
    # The minimised state comes before the loss of focus; a margin still.
    pump(0.5)
    expect(window, role, name)
    print(f"ok: the minimised {role} reads {name!r}")


def command_gone(role, name):
    wait_for(f"the {role} {name!r} is still there", lambda: top_level(role, name) is None)
    print(f"ok: no {role} {name!r}")


COMMANDS = {
    "tree": lambda: command_tree(),
    "choose": lambda *path: choose(tuple(path)),
    "choose-every": lambda: command_choose_every(),
    "menu-open": command_menu_open,
    "about": lambda: command_about(),
    "first-item": command_first_item,
    "paper-focused": lambda: command_paper_focused(),
    "minimised": command_minimised,
    "gone": command_gone,
}

if __name__ == "__main__":
    try:
        COMMANDS[sys.argv[1]](*sys.argv[2:])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
