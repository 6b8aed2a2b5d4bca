// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the records in the browser (file_system_web.cpp), linked in as an
// emscripten library. web/index.html takes the records' Web Lock and loads the kept folders
// from IndexedDB before the program starts.
mergeInto(LibraryManager.library, {
  // Whether this page holds the records' lock (none where the browser keeps no storage).
  calvorin_storage_owned: function () {
    return Module.calvorinOwnsRecords ? 1 : 0;
  },

  // Suspends the program until the kept folders are written back to IndexedDB: 0 once they
  // are, -1 when that failed. The page makes these writes one after the other, its own (when
  // it is hidden) among them.
  calvorin_storage_write_back: function () {
    return Asyncify.handleAsync(() =>
      Module.calvorinWriteBack ? Module.calvorinWriteBack() : Promise.resolve(0));
  },
});
