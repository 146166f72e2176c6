/*
 * Builds message sequences from two sources: a mission's XML file, read through the mount manager,
 * and line-based text files, read through the localisation. Both routes end in registered script
 * objects handed over by raw pointer, and both answer null on failure. The intro, outro and chat
 * loaders differ in the file name they build and then share one path into readTextSequence, which
 * carries the current speaker from line to line.
 */
#include "game/campaign/IMFiles.h"

#include <tinyxml.h>

#include <cstdio>

#include "engine/files/MountManager.h"
#include "engine/files/XmlHelper.h"
#include "engine/system/Localisation.h"
#include "game/campaign/IMSequence.h"
#include "platform/os/DebugLog.h"

namespace {

// Strips spaces and tabs from both ends: "  ab " has its first other character at 2 and its last
// at 3, so 3 - 2 + 1 = 2 characters are kept. A blank line returns early because substr throws
// when it starts at npos.
std::string trimmed(const std::string& line) {
  const char* spaces = " \t";
  const std::size_t first = line.find_first_not_of(spaces);
  if (first == std::string::npos) return std::string();
  return line.substr(first, line.find_last_not_of(spaces) - first + 1);
}

IMSequence* loadTextSequence(const std::string& name) {
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  qvl::TextString_c text;
  // Data() is tested for null because readTextSequence takes a std::string, which must not be
  // built from a null pointer.
  if (!texts || !texts->LoadTextFile(name.c_str(), text) || !text.Data()) return nullptr;
  return readTextSequence(text.Data());
}

}  // namespace

IMCollection* parseIMCollection(const char* text, const char* fileName) {
  TiXmlDocument document;
  if (!text || !qvl::parseXmlDocument(document, text) || !document.RootElement()) {
    os::debugLogLine("%s: the message sequences are not XML", fileName);
    return nullptr;
  }
  IMCollection* collection = registerIMObject(new IMCollection);
  if (!collection) return nullptr;
  for (const TiXmlElement* element = document.RootElement()->FirstChildElement(); element;
       element = element->NextSiblingElement()) {
    IMSequence* sequence = registerIMObject(new IMSequence);
    // A sequence that cannot be registered is left out, so the ones after it take lower indices.
    if (!sequence) continue;
    sequence->ReadXml(element);
    collection->sequences.push_back(sequence);
  }
  return collection;
}

IMCollection* loadIMCollection(const char* imFolder, const char* missionId) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (!mounts || !imFolder || !missionId) return nullptr;
  const std::string path = std::string(imFolder) + "/ims_" + missionId + ".xml";
  char* text = nullptr;
  const std::int64_t size = mounts->ReadFile(path.c_str(), &text, true);
  IMCollection* collection = size > 0 ? parseIMCollection(text, path.c_str()) : nullptr;
  if (size <= 0) os::debugLogLine("%s: the message sequences cannot be read", path.c_str());
  // Freed on the failure path too, and not before the parse is over, since parseIMCollection reads
  // from this buffer.
  delete[] text;
  return collection;
}

IMSequence* readTextSequence(const std::string& text) {
  IMSequence* sequence = registerIMObject(new IMSequence);
  if (!sequence) return nullptr;
  std::string speaker;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // "\r\n" counts as one break, a lone "\r" or "\n" also as one: in "a\r\nb" end is 1 and at
    // becomes 3. Each pass moves at forward, so the loop ends.
    at = end == std::string::npos ? text.size()
         : (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? end + 2
                                                                               : end + 1;
    line = trimmed(line);
    // Blanks may follow the three bytes of the mark, so the line is trimmed again before the tests
    // for empty and "[name]".
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) line = trimmed(line.substr(3));
    if (line.empty()) continue;
    // The bracket must close the line: "[Ad] hello" is a message, while "[]" sets an empty speaker
    // for the lines below it.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      speaker = trimmed(line.substr(1, line.size() - 2));
      continue;
    }
    // Id 0 keeps getText from replacing the line with a localised text.
    sequence->AddMessage(speaker, line, 0);
  }
  if (sequence->messages.empty()) {
    // The empty sequence is already registered, so it goes through deleteObject before null is
    // returned.
    sequence->deleteObject();
    return nullptr;
  }
  return sequence;
}

IMSequence* loadIntroSequence(const char* missionId) {
  return missionId ? loadTextSequence(std::string("intros/Intro") + missionId + ".txt") : nullptr;
}

IMSequence* loadOutroSequence(const char* missionId) {
  return missionId ? loadTextSequence(std::string("outros/Outro") + missionId + ".txt") : nullptr;
}

// Mission "07" and chat 2 give "chats/CharChat07_2.txt". A name longer than 159 characters is cut
// to fit the buffer.
IMSequence* loadChatSequence(const char* missionId, int chat) {
  if (!missionId) return nullptr;
  char name[160];
  std::snprintf(name, sizeof name, "chats/CharChat%s_%d.txt", missionId, chat);
  return loadTextSequence(name);
}

// Tests the language's path without reading the file, so a file with no message in it exists here
// although loadOutroSequence returns null for it.
bool outroExists(const char* missionId) {
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (!texts || !mounts || !missionId) return false;
  qvl::String_c path;
  texts->GetLanguageFilePath((std::string("outros/Outro") + missionId + ".txt").c_str(), path);
  return path.Data() && mounts->Exists(path.Data());
}

// "[Ad]  hi" has open 0, close 3 and body 6, giving tag "Ad" and rest "hi"; text before the "[" is
// dropped. The outputs are written once all searches have succeeded, so false leaves them as they
// were. tag must not be the same string as text, because rest is cut from text after tag is
// assigned.
bool splitBracketedTag(const std::string& text, std::string& tag, std::string& rest) {
  const std::size_t open = text.find('[');
  if (open == std::string::npos) return false;
  const std::size_t close = text.find(']', open + 1);
  if (close == std::string::npos) return false;
  const std::size_t body = text.find_first_not_of(' ', close + 1);
  if (body == std::string::npos) return false;
  tag = text.substr(open + 1, close - open - 1);
  rest = text.substr(body);
  return true;
}
