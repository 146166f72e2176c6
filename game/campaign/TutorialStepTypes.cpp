/*
 * Translates between the names used in tutorial files, the numbers the tutorial code works with,
 * and the hashes that identify texts and statistics. Step types, hints and statistics are found by
 * their position in a table, while contexts and options carry their id beside a name hash. Lookups
 * by name hash the text at run time and compare it with hashes fixed at compile time; the strings
 * themselves are not compared. Input outside the tables gives a fallback value, not an error: 0
 * for hashes and text ids, a reserved number for types, contexts and options.
 */
#include "game/campaign/TutorialStepTypes.h"

#include <array>

#include "engine/core/string/NameHash.h"

namespace {

// Indexed by step type: the name our tutorial files use, and the name hash
// that selects the type (each name was found for its hash with
// "vorsk-hash preimage"; the check below holds them together). Type 41 has
// no name; 83 stands for every other name.
struct TypeName_s {
  const char* name;
  std::uint32_t hash;
};
// A row's position is its type number, so a row inserted or removed in the middle renumbers every
// later type. New names must keep their place: "waitButton1_1AunuL" sits at 23, apart from the
// other two wait buttons at 13 and 14. Too few rows would still compile, the rest being filled
// with null names.
constexpr std::array<TypeName_s, 83> kTypes = {{
    {"pointerPress_2s68n_", 0xDF80C19E},
    {"cameraMove_1vRU4T", 0xD623CD3C},
    {"zoomIn_Pv5uN", 0x8F03AC3E},
    {"zoomOut_3xUx7i", 0x4BD70F61},
    {"addWaypoint_2G4Dgn", 0x9A7F664C},
    {"placeWaypoint_2YgLsl", 0x6AF08DB5},
    {"enterCommand_HEah_X", 0xB13460A0},
    {"leaveCommand_CEuw6U", 0x6ED00147},
    {"wheelAim_2qB_b0", 0xD0F992B0},
    {"wheelSweep_jIpaB", 0xB6EB25AF},
    {"wheelCheck_4a7jVz", 0x8FDD4527},
    {"wheelFocus_HI4lUd", 0x1141B5C7},
    {"wheelMode7_CWIl9A", 0x293316D2},
    {"waitButton0_ZWT0Z", 0x2CF0530E},
    {"waitButton2_0jeZMd", 0x0BE8033B},
    {"duckOrder_9vvgT_", 0xC00713A2},
    {"standOrder_94BTh", 0x9C84481F},
    {"continueOnSight_0Gbk1h", 0xAAF4D98E},
    {"engageOnSight_0Wt6CQ", 0x0B02E8D4},
    {"clearOrder_2LD14t", 0x9C243524},
    {"placeOrder_ALicIu", 0x85A8727C},
    {"placeSweep_8QZpm", 0xAD4D25FB},
    {"placeCheck_13UlJG", 0x6B9B49C3},
    {"waitButton1_1AunuL", 0x88E32CDA},
    {"aimDone_1339Vw", 0xE9687EA6},
    {"checkDone_13n84A", 0xEE6038D1},
    {"sweepDone_F3eoLj", 0xCEB24835},
    {"focusDone_2ep23k", 0x62288C05},
    {"mode7Done_5cgjrc", 0x889FEF44},
    {"targetEnemy_2vmIqs", 0x955C11B7},
    {"ignoreEnemy_fn8YT", 0x2239CD17},
    {"focusTargets_3R5lRK", 0x29808797},
    {"leavePrime_q37n6", 0x69AEBC61},
    {"selectUnit_4Ad3_1", 0x487F92FC},
    {"selectWaypoint_9gHu31", 0x128A1752},
    {"pausePlayback_3yRMoh", 0x7CBC8FA3},
    {"leavePlayback_25TEQb", 0x5C25D9A7},
    {"leaveKillCam_7za7QR", 0x2A4CC3DC},
    {"selectUnitPlan_SGCbH", 0x1B50B6EC},
    {"finishDrag_5SvgC", 0x13DCDBCF},
    {"selectUnitWaypoint_0Sgttn", 0xE327CFC1},
    {nullptr, 0},  // 41 has no name
    {"undo_TfDaF", 0x8109F31D},
    {"aimDrag_31hduN", 0x1D675F00},
    {"placeOrder2_7G8c6", 0xC9212BEC},
    {"aimOther_CCAMXt", 0xDA2CCE01},
    {"moveSweepTarget_5b_GNx", 0x1601C41D},
    {"placeSweep2_1xSi3T", 0x4957A609},
    {"unposted48_jJ_Sn", 0x8A256780},
    {"moveCheckTarget_1_BiSg", 0xD9DE4BD9},
    {"placeCheck2_0w2rCL", 0x9700E85D},
    {"checkOther_5G54wd", 0x2EEF875C},
    {"unposted52_6zxrLB", 0xD00EE77F},
    {"commandButton1_50jKh", 0xCEA9ED26},
    {"commandButton2_0LR8Py", 0x0117731E},
    {"wheelMode21_8jXvdF", 0xF292A885},
    {"unposted56_PVK7u", 0x1353BD94},
    {"unposted57_2sbuIr", 0x1353BD97},
    {"unposted58_3npv7c", 0x1353BD96},
    {"focusApply_0lYK70", 0x4B5301B1},
    {"focusApply2_0Pr2w9", 0xFF631928},
    {"focusTargets2_6IANrI", 0xB65E43F7},
    {"unposted62_wqPej", 0xEC667199},
    {"unposted63_CyT15f", 0x6C15FC6F},
    {"unposted64_0m8z3s", 0x7D163CB3},
    {"unposted65_1dlnuF", 0x63161441},
    {"unposted66_2GEY8o", 0x63161468},
    {"unposted67_1MV5Ff", 0x641615F6},
    {"unposted68_6EU5s6", 0x771633F0},
    {"unposted69_05T4X2", 0x7616318A},
    {"unposted70_09PJ5n", 0x73162D59},
    {"unposted71_4rXvDZ", 0xFB07E596},
    {"unposted72_KZ7cd", 0x0507F5C8},
    {"unposted73_1841Q2", 0x0507F5E1},
    {"unposted74_8BhukJ", 0x0407F393},
    {"unposted75_5rZjgM", 0xF107D661},
    {"unposted76_9gQQV", 0xF207D7C3},
    {"unposted77_43u3YN", 0xF507DC30},
    {"enterPath_1xfrtv", 0x13EBA38A},
    {"enterKillCam_B2s8QK", 0x6DF0F3BC},
    {"ownUnitDies_9ES9k", 0x94E37CC0},
    {"otherUnitDies_0WBfQ", 0xC38A7FBF},
    {"planningBegins_5fNGKs", 0xB4D86CAD},
}};

// Stops the build when a name is edited without its hash, or the other way round. It does not
// check the order of the rows or that hashes differ from each other.
constexpr bool namesHashToTheirTypes() {
  for (const TypeName_s& type : kTypes)
    if (type.name != nullptr && qvl::constHashString(type.name) != type.hash) return false;
  return true;
}
static_assert(namesHashToTheirTypes());

// Indexed by step type, for types 0 to 40 only; a step of type 41 or above gets no hint text.
constexpr std::array<std::uint32_t, 41> kHintTextIds = {
    0xB6904EE8, 0x221AA7F9, 0x54D68C8D, 0x5FCEB974, 0xECF9587C, 0xD8B9D986, 0xE60C3F1F,
    0x37DE0BA3, 0xB659491E, 0xAD79674D, 0x9D530749, 0xF630BC0D, 0xE261B19C, 0x10B95FC8,
    0x109878AE, 0x85FFB864, 0x115BD73D, 0x2DE118DB, 0x0D29AEFE, 0x992B46A3, 0xE8093E23,
    0xE3E84748, 0x86E170C8, 0x724032CF, 0x2308579E, 0xBB08F9C9, 0xCB2F59CD, 0x13E6AE8D,
    0x7E5B132E, 0xDBAE57A9, 0x08BBB67F, 0xC5AE350B, 0xE99DB001, 0x03C4D36E, 0x521743BF,
    0x7375808F, 0xED19809B, 0xA7CAF5B8, 0xD72423AA, 0xDD57FE39, 0xE3A5BE67,
};

// Indexed by tutorial number minus one.
constexpr std::array<std::uint32_t, 6> kCompletionStatistics = {
    0x3BB620C0, 0xDE149AD5, 0x388F4ADE, 0x63B81E4B, 0x398F4A4C, 0xB449A891,
};

struct NamedId_s {
  std::uint32_t nameHash;
  std::int32_t id;
};

// Contexts 7, 10 and 11 and option 8 are known by hash; our files name them
// "mode7_8akqVS", "mode10_3QTQLt", "playback_TQU39" and "option8_OMXnY".
constexpr NamedId_s kContexts[] = {
    {qvl::constHashString("overview"), 0}, {qvl::constHashString("command"), 1},
    {qvl::constHashString("aim"), 2},      {qvl::constHashString("check"), 3},
    {qvl::constHashString("sweep"), 4},    {qvl::constHashString("focus"), 6},
    {qvl::constHashString("mode7_8akqVS"), 7},  {qvl::constHashString("killcam"), 8},
    {qvl::constHashString("mode10_3QTQLt"), 10}, {qvl::constHashString("playback_TQU39"), 11},
    {qvl::constHashString("prime"), 12},
};
// Ties the names chosen for these files to the hashes they have to produce; renaming one to
// something with another hash fails here and not silently at lookup.
static_assert(qvl::constHashString("mode7_8akqVS") == 0x78B16582 &&
              qvl::constHashString("killcam") == 0x801BB912 &&
              qvl::constHashString("mode10_3QTQLt") == 0xE2DB1667 &&
              qvl::constHashString("playback_TQU39") == 0xE11AFD6D);

// The ids have gaps, so each is written out beside its name and the order of rows carries no
// meaning.
constexpr NamedId_s kOptions[] = {
    {qvl::constHashString("clear"), 5},
    {qvl::constHashString("cancel"), 6},
    {qvl::constHashString("option8_OMXnY"), 8},
    {qvl::constHashString("stance"), 9},
};
static_assert(qvl::constHashString("option8_OMXnY") == 0x18EDF774);

// Returns the id of the first entry whose hash matches, or other for a null or unknown name. The
// table's hashes come from constHashString and the name's from hashString, so the two functions
// must give the same result for the same text. N is deduced from the array, so a table can grow
// without a change here.
template <std::size_t N>
std::int32_t idOfName(const NamedId_s (&table)[N], const char* name, std::int32_t other) {
  if (name == nullptr) return other;
  const std::uint32_t hash = qvl::hashString(name);
  for (const NamedId_s& entry : table)
    if (entry.nameHash == hash) return entry.id;
  return other;
}

}  // namespace

// Finds the type by a linear search: 0x8F03AC3E is the third row and gives 2. The unnamed row 41
// is skipped, otherwise its placeholder hash 0 would turn a hash of 0 into type 41.
std::int32_t tutorialStepTypeOfHash(std::uint32_t nameHash) {
  for (std::size_t type = 0; type < kTypes.size(); ++type)
    if (kTypes[type].name != nullptr && kTypes[type].hash == nameHash)
      return static_cast<std::int32_t>(type);
  return kTutorialNoStep;
}

// The reverse of tutorialStepTypeOfHash for named types. Type 41 gives 0, the same as a number
// outside the table, so 0 cannot tell the two apart.
std::uint32_t tutorialStepTypeHash(std::int32_t type) {
  if (type < 0 || type >= static_cast<std::int32_t>(kTypes.size())) return 0;
  return kTypes[static_cast<std::size_t>(type)].hash;
}

// "prime" gives 12; a null or unknown name gives 22, an id that no entry of the table uses.
std::int32_t tutorialContextOfName(const char* name) {
  return idOfName(kContexts, name, 22);
}

// "stance" gives 9; a null or unknown name gives 10, which is likewise no entry's id.
std::int32_t tutorialOptionOfName(const char* name) {
  return idOfName(kOptions, name, 10);
}

std::uint32_t tutorialHintTextId(std::int32_t type) {
  if (type < 0 || type >= static_cast<std::int32_t>(kHintTextIds.size())) return 0;
  return kHintTextIds[static_cast<std::size_t>(type)];
}

// Tutorial 1 reads entry 0 and tutorial 6 entry 5. Other numbers, including the manager's -1 for
// no tutorial, give 0, which callers have to treat as no statistic.
std::uint32_t tutorialCompletionStatistic(std::int32_t number) {
  if (number < 1 || number > 6) return 0;
  return kCompletionStatistics[static_cast<std::size_t>(number - 1)];
}
