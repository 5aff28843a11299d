#pragma once

namespace platform {

/// In a browser the store's file lives in the page's memory and is kept in the browser's own
/// storage (IndexedDB). After each committed write this hands the file over to be kept there;
/// until the browser has committed it the page holds back the trace lines that follow, so a
/// `saved` is seen only once the record survives a reload. Elsewhere it does nothing: the file
/// is on disk when the write returns.
void keepInBrowserStorage();

}  // namespace platform
