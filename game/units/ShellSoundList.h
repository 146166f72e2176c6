// The shotgun's reload sounds: each blast of a unit's shotgun sets that
// unit's entry (one per unit) to 0.75 s at the place it fired from; every
// presented frame takes 1/60 s off each entry, and an entry that runs out
// plays "ShotGunReload" there and leaves the list. Presentation only: the
// list is never copied with a world or hashed, and it names units by id.
#pragma once

#include <cstdint>
#include <vector>

class Player;

class ShellSoundList {
 public:
  static ShellSoundList& instance();

  void add(const Player& unit);
  void update();
  void clear() { m_entries.clear(); }
  std::size_t size() const { return m_entries.size(); }

 private:
  struct Entry {
    std::int32_t unitId;
    float remaining;
    float x, y;
  };
  std::vector<Entry> m_entries;
};
