// deps: vorsk_engine_system vorsk_engine_core vorsk_engine_files
// Loads arbitrary text as "Config.xml" and prints and steps every variable it
// made; parses it as XML and checks that no accepted document nests deeper
// than the parse limit; reads it as a localisation table and formats and
// reorders every text it holds.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/config/ConfigSystem.h"
#include "engine/files/XmlHelper.h"
#include "engine/system/ConfigXml.h"
#include "engine/system/Localisation.h"

namespace {

void visit(qvl::ConfigNamespace_s* node) {
  qvl::String_c text;
  for (auto& slot : node->variables) {
    slot.value->ToString(text);
    slot.value->Increment();
    slot.value->Decrement();
    slot.value->ToString(text);
  }
  for (auto& slot : node->children) visit(slot.value);
}

int depthOf(const TiXmlNode* root) {
  int deepest = 0;
  int depth = 0;
  const TiXmlNode* node = root->FirstChild();
  if (node != nullptr) depth = 1;
  while (node != nullptr) {
    if (depth > deepest) deepest = depth;
    if (node->FirstChild() != nullptr) {
      node = node->FirstChild();
      ++depth;
      continue;
    }
    while (node != nullptr && node->NextSibling() == nullptr) {
      node = node->Parent();
      --depth;
      if (node == root) node = nullptr;
    }
    if (node != nullptr) node = node->NextSibling();
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  qvl::ConfigSystem_c config;
  qvl::loadConfigXmlText(config, text.c_str());
  visit(config.GetRoot());

  TiXmlDocument document;
  qvl::parseXmlDocument(document, text.c_str());
  if (depthOf(&document) > qvl::kXmlMaxParseDepth) std::abort();

  qvl::LocalisationTable_c table("fuzz");
  table.Parse(reinterpret_cast<const char*>(data), static_cast<std::int64_t>(size));
  std::int32_t seen = 0;
  for (std::uint32_t id = 0; id < 64 && seen < table.Count(); ++id) {
    const qvl::TextString_c* found = table.Find(id);
    if (found == nullptr) continue;
    ++seen;
    qvl::String_c formatted;
    qvl::appendDataFormatArgs(formatted, found->Data(), "text", 12, 3.5, -7);
    qvl::TextString_c ordered(formatted.Data());
    qvl::Localisation_c::ReorderBlocks(ordered);
  }
  return 0;
}
