#include "platform/prefs/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__
// The page (web/shell.js) mounts the browser's storage and keeps the files there.
EM_JS(void, solopool_keep_files, (), {
    if (Module["solopoolKeepFiles"]) Module["solopoolKeepFiles"]();
});

void keepInBrowserStorage() { solopool_keep_files(); }
#else
void keepInBrowserStorage() {}
#endif

}  // namespace platform
