// DossierTable: the campaign's dossiers (documents the player unlocks as
// missions are completed and can read), from "dossiers.xml" in its folder,
// and the lists of unlocked and read dossier ids saved with the mission
// progress. Ids are stored as one byte each: the table holds ids 0..255
// only, and each list at most 255 of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvl {
class BinaryReader_c;
class BinaryWriter_c;
}  // namespace qvl

struct DossierEntry {
  std::int32_t id = 0;
  std::int32_t titleId = 0;
  std::string file;
};

class DossierTable {
 public:
  static constexpr std::int32_t kMaxId = 255;
  static constexpr std::size_t kMaxListed = 255;

  // Empties the entries and reads "<folder>/dossiers.xml": each child of
  // the root is an entry with "file", "id" and "titleID". An entry without
  // id or titleID ends the reading (false; the entries before it stay); an
  // id outside 0..255 is skipped (false).
  bool loadDossiers();
  // The same over a file's text; the name is only used in the log.
  bool parseDossiers(const char* text, const char* fileName);

  const DossierEntry* findDossier(std::int32_t id) const;
  // Each appends the id once; ids outside 0..255 and a full list add
  // nothing.
  void unlockDossier(std::int32_t id);
  void setDossierRead(std::int32_t id);
  bool isDossierUnread(std::int32_t id) const;
  // The entry of unlocked id `index`, or null.
  const DossierEntry* unlockedDossier(std::int64_t index) const;
  // The localised title, or "" when there is none.
  const char* getDossierTitle(const DossierEntry& entry) const;
  // The localised text of "dossiers/<file>"; false when it cannot be read.
  bool loadDossierText(const DossierEntry& entry, std::string& text) const;
  void clearDossierLists();

  // uint8 count and ids of the unlocked, then of the read list.
  void writeDossierLists(qvl::BinaryWriter_c& writer) const;
  // False, with both lists empty, when the block is cut short.
  bool readDossierLists(qvl::BinaryReader_c& reader);

  std::string folder = "Missions";
  std::vector<std::unique_ptr<DossierEntry>> entries;
  std::vector<std::int32_t> unlockedIds;
  std::vector<std::int32_t> readIds;
};
