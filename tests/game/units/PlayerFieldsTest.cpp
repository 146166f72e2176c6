// The unit's field description: it names every field of the unit's state
// once, so that the snapshot copy and the state hash derived from it cover
// the whole unit. A field added to the state and not to the description
// fails here.
#include "game/units/PlayerFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/RttiManager.h"
#include "game/encounter/FieldCount.h"
#include "game/units/PlayerData.h"
#include "platform/script/Sim.h"

namespace {

// Where each field that the record's description names lies.
template <class Record>
class FieldMap {
 public:
  explicit FieldMap(const Record& record) : m_record(record) {}

  template <class Owner, class T>
  void simulated(T Owner::*field) {
    note(field);
  }
  template <class Owner, class T>
  void copied(T Owner::*field) {
    note(field);
  }
  template <class Owner, class T>
  void perObject(T Owner::*field) {
    note(field);
  }

  // The named fields that lie inside the size bytes from begin.
  std::vector<const void*> fieldsWithin(const void* begin, std::size_t size) const {
    std::vector<const void*> inside;
    const auto* first = static_cast<const std::uint8_t*>(begin);
    for (const void* address : m_addresses) {
      const auto* at = static_cast<const std::uint8_t*>(address);
      if (at >= first && at < first + size) inside.push_back(address);
    }
    return inside;
  }

 private:
  template <class Owner, class T>
  void note(T Owner::*field) {
    m_addresses.push_back(&(m_record.*field));
  }

  const Record& m_record;
  std::vector<const void*> m_addresses;
};

// The description names each field of the part of the record once.
template <class Part, class Record>
void expectEveryFieldNamedOnce(const Record& record, const char* partName) {
  FieldMap<Record> map(record);
  Record::describeFields(map);
  const Part& part = record;
  const std::vector<const void*> named = map.fieldsWithin(&part, sizeof(Part));
  const std::set<const void*> distinct(named.begin(), named.end());
  EXPECT_EQ(distinct.size(), named.size()) << partName << ": a field is named twice";
  EXPECT_EQ(distinct.size(), aggregateFieldCount<Part>())
      << partName << " has " << aggregateFieldCount<Part>() << " fields and its description names "
      << distinct.size() << "; add the new field to the description (PlayerFields.h)";
}

class PlayerFieldsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qvl::getRttiManager()->BuildTree(); }
  void SetUp() override {
    Sim::init();
    if (qvl::ConfigSystem_c::GetInstance() == nullptr) qvl::ConfigSystem_c::Create();
  }
  void TearDown() override { Sim::shutdown(); }

  PlayerData data;
};

TEST_F(PlayerFieldsTest, DescriptionNamesEveryFieldOfEachGroupOnce) {
  const Player unit(&data, "");
  expectEveryFieldNamedOnce<PlayerMovement>(unit, "PlayerMovement");
  expectEveryFieldNamedOnce<PlayerSight>(unit, "PlayerSight");
  expectEveryFieldNamedOnce<PlayerCombat>(unit, "PlayerCombat");
  expectEveryFieldNamedOnce<PlayerPlanState>(unit, "PlayerPlanState");
  expectEveryFieldNamedOnce<PlayerPresentation>(unit, "PlayerPresentation");
}

TEST_F(PlayerFieldsTest, LookPointDescriptionNamesEveryFieldOnce) {
  const Player::LookPoint point;
  expectEveryFieldNamedOnce<Player::LookPoint>(point, "LookPoint");
}

// The two mine and explosion settings a script gives a unit used to be
// hashed and not copied, so a restored snapshot lost them.
TEST_F(PlayerFieldsTest, SnapshotKeepsEveryHashedSetting) {
  Player source(&data, "");
  source.triggersMines = 0;
  source.explosionExempt = 1;
  Player copy(&data, source.attributeString);
  copy.copyStateFrom(source);
  EXPECT_EQ(copy.triggersMines, 0);
  EXPECT_EQ(copy.explosionExempt, 1);
}

}  // namespace
