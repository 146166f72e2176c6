/*
 * Reads the warfare items from XML, picks those to show for the player's progress, and splits a
 * mission's ticker text into lines. loadWarfare reads the file through the mount manager and hands
 * its text to parseWarfare, which fills items; visibleWarfareItems then filters them by mission
 * name hash. Once the localisation table is added, m_tableAdded stops a second add and tells the
 * destructor to remove it. The ticker functions share no state with the list.
 */
#include "game/campaign/WarfareList.h"

#include <tinyxml.h>

#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/XmlHelper.h"
#include "engine/system/FlowProgress.h"
#include "engine/system/Localisation.h"
#include "platform/os/DebugLog.h"

namespace {

constexpr const char* kTable = "warfare";
const std::uint32_t kIntro = qvl::constHashString("INTRO");

const char* required(const TiXmlElement* item, const char* name, const char* fileName) {
  const char* value = item->Attribute(name);
  if (!value) os::debugLogLine("%s: a warfare item has no %s", fileName, name);
  return value;
}

// Complete, or the start node every campaign has passed.
bool reached(const qvl::FlowProgress_c& progress, std::uint32_t mission) {
  return mission == kIntro || progress.IsMissionComplete(mission);
}

}  // namespace

WarfareList::~WarfareList() {
  if (!m_tableAdded) return;
  if (qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance()) texts->RemoveTable(kTable);
}

bool WarfareList::loadWarfare() {
  items.clear();
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (!mounts) return false;
  // back() needs a non-empty string, so an empty folder is tested first and gives plain
  // "warfare.xml"; "Missions" gives "Missions/warfare.xml".
  const bool slash = !folder.empty() && folder.back() != '/' && folder.back() != '\\';
  const std::string path = folder + (slash ? "/" : "") + "warfare.xml";
  char* text = nullptr;
  const std::int64_t size = mounts->ReadFile(path.c_str(), &text, true);
  const bool read = size > 0 && parseWarfare(text, path.c_str());
  if (size <= 0) os::debugLogLine("%s: the warfare items cannot be read", path.c_str());
  // parseWarfare has copied or hashed what it needs, so the text can go. It may still be null
  // after a failed read, which delete[] accepts.
  delete[] text;
  qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  // Tried even when the read failed; a failed add leaves the flag false, so the next load tries
  // again.
  if (texts && !m_tableAdded) m_tableAdded = texts->AddTable(kTable) != nullptr;
  return read;
}

bool WarfareList::parseWarfare(const char* text, const char* fileName) {
  items.clear();
  TiXmlDocument document;
  const TiXmlElement* root =
      text && qvl::parseXmlDocument(document, text) ? document.FirstChildElement("warfare") : nullptr;
  if (!root) {
    os::debugLogLine("%s: no warfare element", fileName);
    return false;
  }
  for (const TiXmlElement* element = root->FirstChildElement("item"); element;
       element = element->NextSiblingElement("item")) {
    auto item = std::make_unique<WarfareItem>();
    if (const char* location = required(element, "location", fileName)) item->location = location;
    if (const char* show = required(element, "showAfter", fileName)) item->showAfter = qvl::hashString(show);
    if (const char* hide = required(element, "hideAfter", fileName)) item->hideAfter = qvl::hashString(hide);
    // A titleID that is not a number also lands here and leaves 0; the item is still kept.
    if (element->QueryIntAttribute("titleID", &item->titleId) != TIXML_SUCCESS)
      os::debugLogLine("%s: a warfare item has no titleID", fileName);
    items.push_back(std::move(item));
  }
  return true;
}

std::vector<const WarfareItem*> WarfareList::visibleWarfareItems(
    const qvl::FlowProgress_c& progress) const {
  std::vector<const WarfareItem*> visible;
  for (const auto& item : items) {
    // An item with showAfter "INTRO" and hideAfter "M1" shows from the start until M1 is complete.
    // The pointers belong to items and die with the next load or parse.
    if (reached(progress, item->showAfter) && !reached(progress, item->hideAfter))
      visible.push_back(item.get());
  }
  return visible;
}

std::vector<std::string> tickerLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at <= text.size()) {
    // A CR LF pair yields an empty line between the two, which is dropped below: " A ", CR, LF,
    // "B" gives "A" and "B". at never passes size(), where substr would throw.
    const std::size_t end = text.find_first_of("\r\n", at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos)
      lines.push_back(line.substr(first, line.find_last_not_of(" \t") - first + 1));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

std::vector<std::string> loadTickers(const char* missionId) {
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  qvl::TextString_c text;
  if (!texts || !missionId ||
      !texts->LoadTextFile((std::string("tickers/") + missionId + "Tickers.txt").c_str(), text) ||
      !text.Data())
    return {};
  return tickerLines(text.Data());
}
