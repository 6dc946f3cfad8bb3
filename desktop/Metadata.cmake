# What the desktop, AppStream, Debian and the About box are told about the
# program, said once here and filled into every file that needs it
# (configure_file). The version is the project's own (CMakeLists.txt); the
# Debian files in debian/ cannot be generated, so a packaging test checks
# that they say the same.
set(MOFUPARE_PROGRAM "mofupare")
set(MOFUPARE_NAME "もふぱれ")
set(MOFUPARE_SUMMARY "drawing program for small children")
set(MOFUPARE_MAKER "Mofupare Team")
# The maker's reverse-DNS id, the prefix of the application id.
set(MOFUPARE_MAKER_ID "io.github.mofupare")
set(MOFUPARE_MAIL "mofu@example.org")
set(MOFUPARE_CONTACT "${MOFUPARE_MAKER} <${MOFUPARE_MAIL}>")
set(MOFUPARE_LICENSE "MIT")
# The site that the maker's id names.
set(MOFUPARE_HOMEPAGE "https://mofupare.github.io/")
# The same as people write it, short enough for the About box's label.
string(REGEX REPLACE "^https://(.*)/$" "\\1" MOFUPARE_WEB_ADDRESS "${MOFUPARE_HOMEPAGE}")
set(MOFUPARE_REPOSITORY "https://github.com/mofupare/mofupare")
set(MOFUPARE_BUGTRACKER "${MOFUPARE_REPOSITORY}/issues")
# The day this version was released, for the AppStream release list.
set(MOFUPARE_RELEASE_DATE "2026-12-13")
# Banner colours a software centre may put behind the icon: the navy of the
# icon's title bar on dark backgrounds, a pale blue of it on light ones.
set(MOFUPARE_BRANDING_LIGHT "#a4c8ff")
set(MOFUPARE_BRANDING_DARK "#000080")
# Taken by tests/e2e/e2e_screenshot.sh; AppStream wants it on the web.
set(MOFUPARE_SCREENSHOT "desktop/screenshots/main-window.png")
set(MOFUPARE_SCREENSHOT_URL "https://raw.githubusercontent.com/mofupare/mofupare/main/${MOFUPARE_SCREENSHOT}")
