// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a document from the page: a new tab beside it. A page of the program's own folder
// (the help pages lie beside index.html too) opens by its name, relative to the page; an
// address of the web as it is. No program can be started from a page.
#include "platform/browser.h"

// The page's side (page_web.js): a new tab.
extern "C" int calvorin_page_open(const char* address);

namespace platform {

namespace {

// What the page opens for a document of the program's folder, /calvorin/NAME, given as a
// path or as a file address: NAME and what follows it.
std::string AddressOf(const std::string& document) {
  static const std::string kFolder = "/calvorin/";
  std::string rest = document;
  if (rest.rfind("file://", 0) == 0) rest = rest.substr(7);
  if (rest.rfind(kFolder, 0) == 0) return rest.substr(kFolder.size());
  return document;
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>&) {
  return false;
}

bool OpenDocument(const std::function<std::string()>& document, const Spawner&) {
  return calvorin_page_open(AddressOf(document()).c_str()) != 0;
}

bool OpenDocument(const std::string& document, const Spawner& spawn) {
  return OpenDocument([&] { return document; }, spawn);
}

}  // namespace platform
