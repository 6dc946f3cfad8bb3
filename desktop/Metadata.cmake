# What the desktop, AppStream and Debian are told about the program, said
# once here and filled into every file that needs it (configure_file).
set(MOFUPARE_PROGRAM "mofupare")
set(MOFUPARE_NAME "もふぱれ")
set(MOFUPARE_SUMMARY "drawing program for small children")
set(MOFUPARE_MAKER "Mofupare Team")
set(MOFUPARE_CONTACT "Mofupare Team <mofu@example.org>")
set(MOFUPARE_LICENSE "MIT")
set(MOFUPARE_HOMEPAGE "https://github.com/mofupare/mofupare")
# Taken by tests/e2e/e2e_screenshot.sh; AppStream wants it on the web.
set(MOFUPARE_SCREENSHOT "desktop/screenshots/main-window.png")
set(MOFUPARE_SCREENSHOT_URL "https://raw.githubusercontent.com/mofupare/mofupare/main/${MOFUPARE_SCREENSHOT}")
