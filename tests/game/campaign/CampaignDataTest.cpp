// The campaign's data files agree with each other and with the code: names
// hash to the ids the code uses, every statistic the code or an award names
// is defined, every text id has its English text, every event the mission
// scripts signal is one a sequence waits for, and every mission has its
// sequences, intro and text table.

// GCC 12 at -O1 with the sanitizers sees the std::function inside
// std::regex's compiled states as maybe uninitialized (a false positive in
// the library's own code).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "game/campaign/IMSequence.h"
#include "game/campaign/StatisticIds.h"

namespace {

const std::string kData = VORSK_SOURCE_DIR "/data/";

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
  return static_cast<bool>(std::ifstream(path));
}

// The values of the attribute on every element of the file, at any depth.
std::vector<std::string> attributeValues(const std::string& path, const char* attribute) {
  TiXmlDocument document;
  const std::string text = readText(path);
  EXPECT_TRUE(document.Parse(text.c_str()) || !document.Error()) << path;
  std::vector<std::string> values;
  std::vector<const TiXmlElement*> open;
  for (const TiXmlElement* root = document.FirstChildElement(); root; root = root->NextSiblingElement())
    open.push_back(root);
  while (!open.empty()) {
    const TiXmlElement* element = open.back();
    open.pop_back();
    if (const char* value = element->Attribute(attribute)) values.push_back(value);
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
      open.push_back(child);
  }
  return values;
}

// Every match of the pattern's first group in the text.
std::vector<std::string> matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1].str());
  return found;
}

// The ids of a text table ("[#id] text" lines).
std::set<std::uint32_t> tableIds(const std::string& table) {
  std::set<std::uint32_t> ids;
  for (const std::string& id : matches(readText(kData + "Language/" + table + "_en_GB.txt"), std::regex(R"(\[#(\d+)\])")))
    ids.insert(static_cast<std::uint32_t>(std::stoul(id)));
  return ids;
}

std::set<std::string> statisticNames() {
  const std::vector<std::string> names = attributeValues(kData + "Missions/statistics.xml", "Name");
  return {names.begin(), names.end()};
}

const std::vector<std::string> kMissions = {"M01", "M02", "M03", "M04"};

TEST(CampaignData, EveryStatisticNameHashesToItsIdAndIsDefined) {
  // Each id of the header is given with its name: `0x...u;  // "Name"`.
  const std::string header = readText(VORSK_SOURCE_DIR "/game/campaign/StatisticIds.h");
  const std::regex entry(R"rx(0x([0-9A-Fa-f]{8})u;\s*// "([^"]+)")rx");
  const std::set<std::string> defined = statisticNames();
  int named = 0;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), entry); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[2].str();
    const auto id = static_cast<std::uint32_t>(std::stoul((*it)[1].str(), nullptr, 16));
    EXPECT_EQ(qvl::hashString(name.c_str()), id) << name;
    EXPECT_TRUE(defined.count(name)) << name << " is not in statistics.xml";
    ++named;
  }
  // Every id of the header is named, and kAll lists them all.
  EXPECT_EQ(named, static_cast<int>(std::size(statid::kAll)));
  std::set<std::uint32_t> definedIds;
  for (const std::string& name : defined) definedIds.insert(qvl::hashString(name.c_str()));
  for (const std::uint32_t id : statid::kAll) EXPECT_TRUE(definedIds.count(id)) << std::hex << id;
}

TEST(CampaignData, EveryWatchedStatisticIsDefined) {
  const std::set<std::string> defined = statisticNames();
  const std::vector<std::string> watched = attributeValues(kData + "Missions/awards.xml", "String");
  EXPECT_FALSE(watched.empty());
  for (const std::string& name : watched) EXPECT_TRUE(defined.count(name)) << name;
}

TEST(CampaignData, EveryTextIdHasAnEnglishText) {
  const std::set<std::uint32_t> main = tableIds("main");
  const std::set<std::uint32_t> warfare = tableIds("warfare");
  const auto expectIn = [](const std::set<std::uint32_t>& table, const std::string& id, const std::string& where) {
    EXPECT_TRUE(table.count(static_cast<std::uint32_t>(std::stoul(id)))) << where << ": text " << id;
  };
  for (const char* attribute : {"hjMissionNameID", "hjMapTextID", "hjMapOverviewID"})
    for (const std::string& id : attributeValues(kData + "Missions/missions.xml", attribute))
      expectIn(main, id, attribute);
  for (const std::string& id : attributeValues(kData + "Missions/dossiers.xml", "titleID"))
    expectIn(main, id, "dossiers.xml");
  for (const std::string& id : attributeValues(kData + "Missions/warfare.xml", "titleID"))
    expectIn(warfare, id, "warfare.xml");
  for (const std::string& mission : kMissions) {
    const std::set<std::uint32_t> own = tableIds(mission);
    for (const std::string& id : attributeValues(kData + "Missions/ims/ims_" + mission + ".xml", "hjTextID"))
      expectIn(own, id, "ims_" + mission + ".xml");
  }
  for (const std::string& file : attributeValues(kData + "Missions/dossiers.xml", "file"))
    EXPECT_TRUE(fileExists(kData + "Language/en_GB/dossiers/" + file)) << file;
}

TEST(CampaignData, EveryMissionHasItsSequencesIntroTableAndScript) {
  const std::vector<std::string> ids = attributeValues(kData + "Missions/missions.xml", "id");
  const std::vector<std::string> scripts = attributeValues(kData + "Missions/missions.xml", "hjScript");
  for (const std::string& mission : kMissions) {
    EXPECT_NE(std::find(ids.begin(), ids.end(), mission), ids.end()) << mission;
    EXPECT_TRUE(fileExists(kData + "Missions/ims/ims_" + mission + ".xml")) << mission;
    EXPECT_TRUE(fileExists(kData + "Language/en_GB/intros/Intro" + mission + ".txt")) << mission;
    EXPECT_TRUE(fileExists(kData + "Language/" + mission + "_en_GB.txt")) << mission;
  }
  // Each script object is made by its mission's script.
  for (const std::string& script : scripts) {
    const std::string file = kData + "Missions/scripts/m" + script.substr(script.size() - 2) + ".cs";
    EXPECT_NE(readText(file).find("new ScriptObject(" + script + ")"), std::string::npos) << script;
  }
}

TEST(CampaignData, EveryEventTheMissionsSignalIsOneASequenceWaitsFor) {
  std::set<std::uint32_t> awaited;
  for (const std::string& mission : kMissions) {
    for (const std::string& condition :
         attributeValues(kData + "Missions/ims/ims_" + mission + ".xml", "condition")) {
      IMSequence sequence;
      sequence.ParseCondition(condition.c_str());
      EXPECT_FALSE(sequence.conditions.empty()) << mission << ": " << condition;
      for (const IMSequence::Condition_s& c : sequence.conditions) awaited.insert(c.eventHash);
    }
  }
  const std::vector<std::string> events =
      matches(readText(kData + "scripts/campaign/missions.cs"), std::regex(R"rx(\$MissionEvent::\w+ = "([^"]+)")rx"));
  EXPECT_GE(events.size(), 16u);
  for (const std::string& event : events) EXPECT_TRUE(awaited.count(qvl::hashString(event.c_str()))) << event;
}

}  // namespace
