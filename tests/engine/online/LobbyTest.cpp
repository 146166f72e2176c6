/*
 * Exercises the Steam lobby manager with two clients on one fake hub: the local one, reached
 * through the network manager, and a second one that the fixture builds on its own fake service.
 * Frames runs both, so what one client writes to a lobby can reach the other. Calls hand back a
 * request handle, while completions, events and chat arrive through recorder functions that copy
 * them into global vectors. The tests compare those vectors and clear them between steps. A clock
 * held by the fixture lets waits run out without real time passing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "OnlineWorld.h"
#include "engine/online/LobbyValue.h"
#include "engine/online/SteamLobby.h"
#include "engine/online/SteamLobbyManager.h"

namespace {

using qvl::LobbyManager_c;
using qvl::NetworkUserId_s;

// A small description whose level travels twice: inside the binary form made by Write, and as a
// plain "level" entry that search filters can compare.
class TestDescription : public qvl::LobbyDescription_c {
 public:
  std::string title;
  std::int32_t level = 0;

  void Write(qvl::BinaryWriter_c& writer) override {
    writer.WriteString(title.c_str());
    writer.WriteU32(static_cast<std::uint32_t>(level));
  }
  // Has to take the fields in the order Write puts them. The level passes through an unsigned
  // value and back, so -1 is written as 0xFFFFFFFF and read as -1 again.
  void Read(qvl::BinaryReader_c& reader) override {
    qvl::String_c text;
    reader.ReadString(&text);
    title = text.Data();
    level = static_cast<std::int32_t>(reader.ReadU32());
  }
  void GetDataEntries(std::vector<qvl::LobbyDataEntry_s>& entries) override {
    qvl::LobbyDataEntry_s entry;
    entry.kind = qvl::LobbyDataEntry_s::kInteger;
    entry.key = "level";
    entry.intValue = level;
    entries.push_back(entry);
  }
  // Returns a new object that already holds one reference, which the caller takes over; the
  // information test hands it straight to a Reset. The fields are copied one by one, so a field
  // added to this class must be added here too.
  TestDescription* Clone() override {
    auto* copy = new TestDescription;
    copy->m_maxMembers = m_maxMembers;
    copy->m_lobbyType = m_lobbyType;
    copy->title = title;
    copy->level = level;
    copy->AddRefUnlocked();
    return copy;
  }
};

class TestMemberData : public qvl::LobbyMemberData_c {
 public:
  std::uint32_t colour = 0;

  TestMemberData* Clone() override {
    auto* copy = new TestMemberData;
    copy->colour = colour;
    copy->AddRefUnlocked();
    return copy;
  }
  // Follows the same reference rule as Clone, but starts from colour 0 instead of copying.
  TestMemberData* CreateDefault() override {
    auto* fresh = new TestMemberData;
    fresh->AddRefUnlocked();
    return fresh;
  }
  // The cast is unchecked, so the other object must also be a TestMemberData.
  bool Equals(qvl::LobbyMemberData_c* other) override {
    return static_cast<TestMemberData*>(other)->colour == colour;
  }
  void Write(qvl::BinaryWriter_c& writer) override { writer.WriteU32(colour); }
  void Read(qvl::BinaryReader_c& reader) override { colour = reader.ReadU32(); }
};

// What a completion carried, copied while its payload is valid.
struct Completion {
  std::uint32_t serial = 0;
  std::uint32_t kind = 0;
  std::int32_t result = 0;
  bool hasPayload = false;
  std::uint64_t id = 0;
  std::vector<std::uint64_t> ids;
  std::vector<std::string> names;
};
std::vector<Completion> g_completions;

// The kind decides what type the payload points to, so each case must cast to exactly the type the
// manager passes for it. Without a payload the id stays 0 and both lists stay empty, which is what
// a failed request looks like here.
void recordCompletion(std::uint32_t serial, std::uint32_t kind, std::int32_t result,
                      const void* payload) {
  Completion done{serial, kind, result, payload != nullptr, 0, {}, {}};
  if (payload) {
    switch (kind) {
      case LobbyManager_c::kCreateRequest:
      case LobbyManager_c::kJoinRequest:
        // The identity is that of the user who created or joined, not of the lobby: the tests
        // expect 1001 after a create and 2002 after the second client's join.
        done.id = qvl::lobbyIdOf(*static_cast<const NetworkUserId_s*>(payload));
        break;
      case LobbyManager_c::kListRequest:
        for (const auto& entry : *static_cast<const std::vector<qvl::LobbyListEntry_s>*>(payload)) {
          done.ids.push_back(qvl::lobbyIdOf(entry.lobby));
          // The cast relies on the tests passing a TestDescription as the prototype of their
          // requests.
          done.names.push_back(static_cast<TestDescription*>(entry.description.Get())->title);
        }
        break;
      case LobbyManager_c::kMemberListRequest:
        for (const auto& member :
             *static_cast<const std::vector<qvl::LobbyPublicMember_s>*>(payload)) {
          done.ids.push_back(qvl::lobbyIdOf(member.member));
          done.names.push_back(member.name.Data());
        }
        break;
      case LobbyManager_c::kInfoRequest:
        for (const auto& entry : *static_cast<const std::vector<qvl::LobbyInfoEntry_s>*>(payload)) {
          done.ids.push_back(qvl::lobbyIdOf(entry.lobby));
          done.names.push_back(static_cast<TestDescription*>(entry.description.Get())->title);
        }
        break;
      default:
        break;
    }
  }
  g_completions.push_back(done);
}

struct Event {
  std::int32_t code = 0;
  std::uint64_t who = 0;
};
std::vector<Event> g_events;

// What data points to depends on the code. A kick brings two 32-bit words, the code itself and 0,
// and names nobody, so who stays 0. Other codes bring the identity of the member concerned.
void recordEvent(const NetworkUserId_s&, std::int32_t code, const void* data) {
  Event event{code, 0};
  if (code == LobbyManager_c::kKicked) {
    const auto* words = static_cast<const std::int32_t*>(data);
    EXPECT_EQ(words[0], LobbyManager_c::kKicked);
    EXPECT_EQ(words[1], 0);
  } else {
    event.who = qvl::lobbyIdOf(*static_cast<const NetworkUserId_s*>(data));
  }
  g_events.push_back(event);
}

struct Chat {
  std::uint64_t sender = 0;
  std::int32_t kind = 0;
  std::string text;
};
std::vector<Chat> g_chats;

// The text is built from the given length, so the payload needs no terminating zero, and the copy
// remains usable after the callback returns.
void recordChat(const NetworkUserId_s&, const NetworkUserId_s& sender, std::int32_t kind,
                const void* payload, std::int32_t length) {
  g_chats.push_back({qvl::lobbyIdOf(sender), kind,
                     std::string(static_cast<const char*>(payload), static_cast<std::size_t>(length))});
}

// Gives the text that tests store under "qvlname5", so a lobby can get a name straight in the
// registry without a manager creating it.
std::string nameOf(TestDescription& description) {
  return qvl::serialiseLobbyValue([&description](qvl::BinaryWriter_c& w) { description.Write(w); });
}

// The local client (1001, through the network manager) and a second client
// (2002, with a lobby manager of its own on its own fake client).
class LobbyTest : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kOther = 2002;

  void SetUp() override {
    // The recorders are globals and outlive each fixture, so results of the previous test have to
    // be dropped here.
    g_completions.clear();
    g_events.clear();
    g_chats.clear();
    world.hub.AddUser(kOther, "Other");
    world.hub.MakeFriends(OnlineWorld::kLocal, kOther);
    other = std::make_unique<online::FakeService>(world.hub, kOther);
    world.Start();
    ASSERT_TRUE(other->Initialise());
    world.network->SetRequestCompletedCallback(&recordCompletion);
    world.network->SetLobbyEventCallback(&recordEvent);
    world.network->SetLobbyMessageCallback(&recordChat);
    // This manager shares the local client's network manager, so its completions, events and chat
    // land in the same recorders. Counts in the tests therefore cover both clients.
    otherLobbies = std::make_unique<qvl::SteamLobbyManager_c>(*world.network, *other);
    // Both managers read the same variable, which moves only when a test adds to it, so a wait
    // ends exactly when the test decides.
    local().SetClock([this] { return now; });
    otherLobbies->SetClock([this] { return now; });
  }
  // The second manager holds on to both the network and its own fake service, so it goes before
  // either of them.
  void TearDown() override { otherLobbies.reset(); }

  qvl::SteamLobbyManager_c& local() {
    return *static_cast<qvl::SteamLobbyManager_c*>(world.network->GetLobbyManager());
  }
  // The local client runs first and the second one after it. Something the second client does
  // during its turn is therefore seen by the local client only in the next round, which is why the
  // kick test needs two calls before the member is reported as gone.
  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) {
      world.Frame();
      other->RunCallbacks();
      otherLobbies->Update();
    }
  }
  // The local client creates a public lobby; its id.
  std::uint64_t CreateLocal() {
    TestDescription description;
    description.m_maxMembers = 4;
    description.m_lobbyType = 3;
    description.title = "Duel";
    description.level = 5;
    TestMemberData data;
    data.colour = 7;
    qvl::NetworkRequest_s handle;
    EXPECT_EQ(local().CreateLobby(&description, &data, &handle), LobbyManager_c::kOk);
    Frames();
    EXPECT_NE(local().GetCurrentLobby(), nullptr);
    // Falls back to 0 when there is no lobby, so a failed creation shows as a failed check instead
    // of a null access. A successful call leaves one create completion in the recorder, which
    // later counts must allow for or clear.
    return local().GetCurrentLobby() ? qvl::lobbyIdOf(local().GetCurrentLobby()->GetId()) : 0;
  }
  // The prototype stays empty, so a title or level found on the second client afterwards must have
  // come from the lobby itself.
  void JoinOther(std::uint64_t lobby) {
    TestDescription prototype;
    TestMemberData data;
    data.colour = 3;
    qvl::NetworkRequest_s handle;
    otherLobbies->JoinLobby(qvl::lobbyIdentity(lobby), &prototype, &data, &handle);
    Frames();
  }
  // Sends from whichever client is given. The target matters for targeted messages; tests pass 0
  // when addressing everyone. The kind of 77 is an arbitrary mark that must come out unchanged at
  // the receiver.
  void Send(qvl::SteamLobbyManager_c& from, std::uint64_t lobby, std::int32_t addressing,
            std::uint64_t target, const std::string& text) {
    qvl::LobbyMessage_s message;
    message.lobby = qvl::lobbyIdentity(lobby);
    message.addressing = addressing;
    message.kind = 77;
    message.target = qvl::lobbyIdentity(target);
    message.payload = text.data();
    message.payloadLength = static_cast<std::int32_t>(text.size());
    qvl::NetworkRequest_s handle;
    EXPECT_EQ(from.SendLobbyMessage(message, &handle), LobbyManager_c::kOk);
  }

  OnlineWorld world;
  std::unique_ptr<online::FakeService> other;
  std::unique_ptr<qvl::SteamLobbyManager_c> otherLobbies;
  std::uint32_t now = 1000;
};

TEST(LobbyValueTest, EscapesZeroOneAndTopBytes) {
  const std::uint8_t bytes[] = {0x00, 0x01, 0xFE, 0xFF};
  const std::string text = qvl::encodeLobbyValue(bytes, sizeof bytes);
  // Each byte is stored one higher, so 0x01 becomes 0x02 and 0xFE becomes 0xFF. The two ends would
  // give the escape byte 0x01 and a zero, so they take two bytes instead: 0x00 becomes 01 01 and
  // 0xFF becomes 01 02.
  EXPECT_EQ(text, std::string("\x01\x01\x02\xFF\x01\x02"));
  EXPECT_EQ(qvl::decodeLobbyValue(text.c_str()), std::vector<std::uint8_t>(bytes, bytes + 4));
  // An unpaired 0x01 at the end ends the text instead of reading past it.
  EXPECT_EQ(qvl::decodeLobbyValue("\x03\x01"), std::vector<std::uint8_t>{2});

  // The fixed seed gives the same blocks on every run. Their sizes lie between 0 and 299, so an
  // empty block is a possible input as well.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    std::vector<std::uint8_t> block(random() % 300);
    for (std::uint8_t& b : block) b = static_cast<std::uint8_t>(random());
    const std::string escaped = qvl::encodeLobbyValue(block.data(), block.size());
    // Values are read back as C strings, so a zero inside the text would cut off the rest.
    EXPECT_EQ(escaped.find('\0'), std::string::npos);
    EXPECT_EQ(qvl::decodeLobbyValue(escaped.c_str()), block);
  }
}

TEST_F(LobbyTest, MapsPlatformResults) {
  // The codes do not follow the numeric order of the results: 2, 3 and 5 give neighbouring codes,
  // while 4 and 78 lie apart. Results 79 and 0 map to 0 just as 1 does, so a mapped 0 alone does
  // not tell them from each other.
  const std::pair<std::int32_t, std::uint32_t> table[] = {
      {1, 0}, {2, 0x80043000u}, {3, 0x80043001u}, {4, 0x8004304Cu},
      {5, 0x80043002u}, {78, 0x8004304Bu}, {79, 0}, {0, 0}};
  for (const auto& [result, code] : table)
    EXPECT_EQ(static_cast<std::uint32_t>(local().MapPlatformResult(result)), code) << result;
}

TEST_F(LobbyTest, ListsNamedLobbiesThroughTheFilters) {
  online::LobbyRegistry& lobbies = world.hub.Lobbies();
  for (int level : {3, 6}) {
    // Goes straight into the registry under the other user, so the search has to find lobbies that
    // the local client did not make.
    const std::uint64_t id = lobbies.Create(kOther, online::kLobbyPublic, 4);
    TestDescription description;
    description.title = "Level " + std::to_string(level);
    lobbies.SetData(id, kOther, "qvlname5", nameOf(description));
    lobbies.SetData(id, kOther, "level", std::to_string(level));
  }
  // Its level of 9 would pass the "at least 4" filter, so its absence from the expected lists
  // comes from the missing name alone.
  const std::uint64_t nameless = lobbies.Create(kOther, online::kLobbyPublic, 4);
  lobbies.SetData(nameless, kOther, "level", "9");

  struct Case {
    const char* what;
    std::vector<qvl::LobbySearchFilter_s> filters;
    std::int32_t maxResults;
    std::vector<std::string> titles;
  };
  qvl::LobbySearchFilter_s atLeast4;
  atLeast4.key = "level";
  atLeast4.comparison = qvl::LobbySearchFilter_s::kAtLeast;
  atLeast4.intValue = 4;
  atLeast4.valueKind = qvl::LobbySearchFilter_s::kIntValue;
  qvl::LobbySearchFilter_s equal3 = atLeast4;
  // Comparison 0 means equal, for numbers and for text.
  equal3.comparison = 0;
  equal3.intValue = 3;
  qvl::LobbySearchFilter_s noKind = atLeast4;
  noKind.valueKind = 2;
  // No lobby here has a level of 100 or more, so both turning up shows that the filter was skipped
  // and not applied.
  noKind.intValue = 100;
  qvl::LobbySearchFilter_s text = atLeast4;
  text.valueKind = qvl::LobbySearchFilter_s::kTextValue;
  text.comparison = 0;
  // Text is compared with the stored string, and only the second lobby's level is stored as "6".
  text.textValue = "6";
  // A limit of -1 leaves the number of results open. A limit of 1 keeps the lobby that was created
  // first.
  const Case cases[] = {
      {"no filter leaves out the nameless lobby", {}, -1, {"Level 3", "Level 6"}},
      {"numeric at least", {atLeast4}, -1, {"Level 6"}},
      {"numeric equal", {equal3}, -1, {"Level 3"}},
      {"value kind 2 adds no filter", {noKind}, -1, {"Level 3", "Level 6"}},
      {"text equal", {text}, -1, {"Level 6"}},
      {"a count filter", {}, 1, {"Level 3"}},
  };
  for (const Case& c : cases) {
    // Each case counts its own single completion, so the one from the case before must go.
    g_completions.clear();
    qvl::LobbySearch_s search;
    search.filters = c.filters;
    search.maxResults = c.maxResults;
    TestDescription prototype;
    qvl::NetworkRequest_s handle;
    EXPECT_EQ(local().RequestLobbyList(search, &prototype, &handle), LobbyManager_c::kOk);
    EXPECT_EQ(handle.kind, LobbyManager_c::kListRequest);
    Frames();
    ASSERT_EQ(g_completions.size(), 1u) << c.what;
    EXPECT_EQ(g_completions[0].names, c.titles) << c.what;
  }
}

TEST_F(LobbyTest, CreateAndJoinShareDescriptionMembersAndMemberData) {
  const std::uint64_t lobby = CreateLocal();
  ASSERT_EQ(g_completions.size(), 1u);
  EXPECT_EQ(g_completions[0].kind, LobbyManager_c::kCreateRequest);
  EXPECT_EQ(g_completions[0].result, 0);
  EXPECT_EQ(g_completions[0].id, OnlineWorld::kLocal);
  // The integer entry from GetDataEntries is published as decimal text, the form that the search
  // test also writes by hand.
  EXPECT_EQ(std::string(world.service->GetLobbyData(lobby, "level")), "5");

  JoinOther(lobby);
  ASSERT_EQ(g_completions.size(), 2u);
  EXPECT_EQ(g_completions[1].kind, LobbyManager_c::kJoinRequest);
  EXPECT_EQ(g_completions[1].id, kOther);
  qvl::Lobby_c* joined = otherLobbies->GetCurrentLobby();
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(static_cast<TestDescription*>(joined->GetDescription())->title, "Duel")
      << "the description arrives with a data update";
  ASSERT_EQ(joined->GetMembers().size(), 2u);
  EXPECT_EQ(static_cast<TestMemberData*>(joined->GetMembers()[0].data.Get())->colour, 7u)
      << "the owner's member data is read on entry";
  // Both clients report into this vector, so a count of one also shows that the joining client
  // gets no entry event about itself.
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(g_events[0].code, LobbyManager_c::kMemberEntered);
  EXPECT_EQ(g_events[0].who, kOther);
  EXPECT_EQ(local().GetCurrentLobby()->GetMembers().size(), 2u);
  EXPECT_EQ(local().GetCurrentLobby()->GetOwnerIndex(), 0);

  // New member data is seen at the next 60th update.
  TestMemberData changed;
  changed.colour = 9;
  qvl::NetworkRequest_s unused;
  EXPECT_EQ(otherLobbies->SetLocalMemberData(&changed, &unused), LobbyManager_c::kOk);
  g_events.clear();
  // Any 60 updates in a row include one whose number is a multiple of 60, so the check is sure to
  // fall within this run wherever the counter stands.
  Frames(60);
  ASSERT_GE(g_events.size(), 1u);
  EXPECT_EQ(g_events[0].code, LobbyManager_c::kMemberDataChanged);
  EXPECT_EQ(g_events[0].who, kOther);
  EXPECT_EQ(static_cast<TestMemberData*>(local().GetCurrentLobby()->GetMembers()[1].data.Get())
                ->colour,
            9u);
}

TEST_F(LobbyTest, ChatAddressingAndKicksFollowTheirSender) {
  const std::uint64_t lobby = CreateLocal();
  JoinOther(lobby);
  g_events.clear();

  // Everyone, then only the target: the local client hears the first only.
  Send(*otherLobbies, lobby, qvl::LobbyMessage_s::kForEveryone, 0, "hello all");
  Send(*otherLobbies, lobby, qvl::LobbyMessage_s::kForTarget, kOther, "to myself");
  Frames();
  std::vector<std::string> heard;
  for (const Chat& chat : g_chats) heard.push_back(chat.text);
  // Both managers report through the one network manager: the other's own
  // copy of the first and the message for it; the local one the first.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "hello all"), 2);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "to myself"), 1);
  EXPECT_EQ(g_chats[0].sender, kOther);
  EXPECT_EQ(g_chats[0].kind, 77);

  // A kick from a member who is not the owner is ignored.
  qvl::NetworkRequest_s handle;
  // The call itself succeeds even though the sender is not the owner. That the kick has no effect
  // can only be seen after a frame, in the target still having its lobby and no event being
  // recorded.
  EXPECT_EQ(otherLobbies->KickMember(qvl::lobbyIdentity(OnlineWorld::kLocal), &handle),
            LobbyManager_c::kOk);
  EXPECT_EQ(handle.kind, LobbyManager_c::kKickRequest);
  Frames();
  EXPECT_NE(local().GetCurrentLobby(), nullptr);
  EXPECT_TRUE(g_events.empty());

  // The owner's kick sends the member away.
  EXPECT_EQ(local().KickMember(qvl::lobbyIdentity(kOther), &handle), LobbyManager_c::kOk);
  Frames();
  EXPECT_EQ(otherLobbies->GetCurrentLobby(), nullptr);
  // This event comes from the second client, the one sent away. The local client had its turn
  // earlier in the same round and has not yet noticed that the member is gone.
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(g_events[0].code, LobbyManager_c::kKicked);
  Frames();
  ASSERT_EQ(g_events.size(), 2u);
  EXPECT_EQ(g_events[1].code, LobbyManager_c::kMemberLeft);
  EXPECT_EQ(g_events[1].who, kOther);
  EXPECT_EQ(local().GetCurrentLobby()->GetMembers().size(), 1u);

  // Payloads above 4072 bytes are refused without a request.
  qvl::LobbyMessage_s big;
  big.lobby = qvl::lobbyIdentity(lobby);
  // One byte above the limit, the smallest size that must be refused.
  std::string body(4073, 'x');
  big.payload = body.data();
  big.payloadLength = static_cast<std::int32_t>(body.size());
  EXPECT_EQ(local().SendLobbyMessage(big, &handle), LobbyManager_c::kFailed);
}

TEST_F(LobbyTest, MemberListsArePublishedByIdAndCompleteInOrder) {
  world.hub.AddUser(30, "Thirty");
  world.hub.AddUser(10, "Ten");
  world.hub.AddUser(20, "Twenty");
  const std::uint64_t lobby = CreateLocal();
  std::vector<qvl::LobbyMember_s> members;
  // Added out of order on purpose: the published list is expected as 10, 20, 30.
  for (std::uint64_t id : {30, 10, 20}) {
    qvl::LobbyMember_s member;
    member.member = qvl::lobbyIdentity(id);
    members.push_back(member);
  }
  // Replaces the whole member list, the local user included, and publishes it, so the list holds
  // three members and not four.
  local().GetCurrentLobby()->SetMembers(members);
  const std::vector<std::uint8_t> published =
      qvl::decodeLobbyValue(world.service->GetLobbyData(lobby, "qvlmemberdatapublic5"));
  ASSERT_GE(published.size(), 4u);
  // The list opens with a 32-bit member count, low byte first, so a count of 3 shows in the first
  // byte.
  EXPECT_EQ(published[0], 3);

  // A second lobby whose list will never arrive.
  const std::uint64_t silent = world.hub.Lobbies().Create(kOther, online::kLobbyPublic, 4);
  g_completions.clear();
  qvl::NetworkRequest_s first, second;
  EXPECT_EQ(local().RequestMemberList(qvl::lobbyIdentity(silent), &first), LobbyManager_c::kOk);
  EXPECT_EQ(local().RequestMemberList(qvl::lobbyIdentity(lobby), &second), LobbyManager_c::kOk);
  Frames();
  ASSERT_EQ(g_completions.size(), 2u);
  // Both completions are expected to carry the members of the lobby that has a list, even though
  // the older request named the silent one. They finish in the order in which they were made.
  for (const Completion& done : g_completions) {
    EXPECT_EQ(done.kind, LobbyManager_c::kMemberListRequest);
    EXPECT_EQ(done.ids, (std::vector<std::uint64_t>{10, 20, 30}));
    EXPECT_EQ(done.names, (std::vector<std::string>{"Ten", "Twenty", "Thirty"}));
  }
  EXPECT_EQ(g_completions[0].serial, first.serial);

  // Without a list the request waits, then completes with one unknown entry;
  // a request for a lobby the service does not know fails.
  g_completions.clear();
  local().RequestMemberList(qvl::lobbyIdentity(silent), &first);
  Frames();
  EXPECT_TRUE(g_completions.empty());
  // Moves the clock by exactly the wait time, so reaching the limit is enough and it need not be
  // passed.
  now += qvl::SteamLobbyManager_c::kDataWaitMs;
  Frames();
  ASSERT_EQ(g_completions.size(), 1u);
  // This placeholder, with a capital letter and id 0, stands for a list that never came. A listed
  // member whose name is not known yet shows as "[unknown]" in lower case, as the next test
  // checks.
  EXPECT_EQ(g_completions[0].names, std::vector<std::string>{"[Unknown]"});
  EXPECT_EQ(g_completions[0].ids, std::vector<std::uint64_t>{0});
  g_completions.clear();
  // A failure is told twice, by the return value and by a completion in the next frame, so a
  // caller that handles both must expect the pair.
  EXPECT_EQ(local().RequestMemberList(qvl::lobbyIdentity(12345), &first), LobbyManager_c::kFailed);
  Frames();
  ASSERT_EQ(g_completions.size(), 1u);
  EXPECT_EQ(g_completions[0].result, LobbyManager_c::kFailed);
}

TEST_F(LobbyTest, APublicListWithANameNotKnownYetGoesOutAgainWhenTheNameComes) {
  // Keeps this user's name unknown to others until the call with 0 further down.
  world.hub.AnswerUnknown(kOther, 1000);
  const std::uint64_t lobby = CreateLocal();
  JoinOther(lobby);
  Frames();
  // Reads the list the way any client would, through a request and one frame. If nothing completes
  // it returns an empty list, so the comparison fails cleanly instead of reading a missing
  // element.
  auto publishedNames = [&] {
    std::vector<std::string> names;
    qvl::NetworkRequest_s handle;
    g_completions.clear();
    local().RequestMemberList(qvl::lobbyIdentity(lobby), &handle);
    Frames();
    if (!g_completions.empty()) names = g_completions[0].names;
    return names;
  };
  EXPECT_EQ(publishedNames(), (std::vector<std::string>{"Local", "[unknown]"}));
  world.hub.AnswerUnknown(kOther, 0);
  // Sets the name the user was added with, so the text is not new; the change notice is what lets
  // the owner publish the list again.
  world.hub.SetPersonaName(kOther, "Other");
  Frames();
  EXPECT_EQ(publishedNames(), (std::vector<std::string>{"Local", "Other"}));
}

TEST_F(LobbyTest, PublicListsAreReadOnlyUpToTheLobbyLimit) {
  // The limit of 2 given here bounds the reading, not the count in the list: of the three entries
  // only ids 1 and 2 come back, and the claimed million is never followed.
  const std::uint64_t lobby = world.hub.Lobbies().Create(kOther, online::kLobbyPublic, 2);
  // Claims a million members and holds three.
  const std::string list = qvl::serialiseLobbyValue([](qvl::BinaryWriter_c& writer) {
    writer.WriteU32(1000000);
    for (std::uint32_t id = 1; id <= 3; ++id) {
      // The 64-bit id is written as two halves, low half first, so 1 and then 0 is read as id 1.
      writer.WriteU32(id);
      writer.WriteU32(0);
      writer.WriteString("x");
    }
  });
  world.hub.Lobbies().SetData(lobby, kOther, "qvlmemberdatapublic5", list);
  qvl::NetworkRequest_s handle;
  local().RequestMemberList(qvl::lobbyIdentity(lobby), &handle);
  Frames();
  ASSERT_EQ(g_completions.size(), 1u);
  EXPECT_EQ(g_completions[0].ids, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(LobbyTest, FailedAndReplacedCallsStillComplete) {
  qvl::LobbySearch_s search;
  TestDescription prototype;
  qvl::NetworkRequest_s refused, replaced, latest;
  // The refusal must not complete inside the request call, since the caller has no handle to match
  // it with until that call returns.
  world.service->RefuseNextLobbyCall();
  local().RequestLobbyList(search, &prototype, &refused);
  EXPECT_TRUE(g_completions.empty());
  Frames();
  ASSERT_EQ(g_completions.size(), 1u) << "a refused call fails at the next update";
  EXPECT_EQ(g_completions[0].serial, refused.serial);
  EXPECT_EQ(g_completions[0].result, LobbyManager_c::kFailed);

  g_completions.clear();
  local().RequestLobbyList(search, &prototype, &replaced);
  // The older request completes during this call, before any frame has run, so a completion
  // callback can be entered from within a new request.
  local().RequestLobbyList(search, &prototype, &latest);
  ASSERT_EQ(g_completions.size(), 1u) << "the older call fails when a newer one replaces it";
  EXPECT_EQ(g_completions[0].serial, replaced.serial);
  EXPECT_EQ(g_completions[0].result, LobbyManager_c::kFailed);
  Frames();
  ASSERT_EQ(g_completions.size(), 2u);
  EXPECT_EQ(g_completions[1].serial, latest.serial);
  EXPECT_EQ(g_completions[1].result, 0);

  g_completions.clear();
  // Platform result 5 reaches the completion as 0x80043002, the same value as in the mapping test,
  // and brings neither a payload nor a current lobby.
  world.service->FailNextLobbyCreation(5);
  TestMemberData data;
  local().CreateLobby(&prototype, &data, &latest);
  Frames();
  ASSERT_EQ(g_completions.size(), 1u);
  EXPECT_EQ(static_cast<std::uint32_t>(g_completions[0].result), 0x80043002u);
  EXPECT_FALSE(g_completions[0].hasPayload);
  EXPECT_EQ(local().GetCurrentLobby(), nullptr);

  // A full lobby.
  g_completions.clear();
  // The creator takes the single place, so the next join finds the lobby full.
  const std::uint64_t full = world.hub.Lobbies().Create(kOther, online::kLobbyPublic, 1);
  local().JoinLobby(qvl::lobbyIdentity(full), &prototype, &data, &latest);
  Frames();
  ASSERT_EQ(g_completions.size(), 1u);
  EXPECT_EQ(g_completions[0].result, LobbyManager_c::kLobbyFull);

  // Without a current lobby.
  EXPECT_EQ(local().SetLocalMemberData(&data, &latest), LobbyManager_c::kFailed);
  // These calls act on the current lobby. The failed creation and the failed join left none, so
  // each returns kFailed.
  EXPECT_EQ(local().KickMember(qvl::lobbyIdentity(kOther), &latest), LobbyManager_c::kFailed);
  EXPECT_EQ(local().RequestLobbyName(&latest), LobbyManager_c::kFailed);
}

TEST_F(LobbyTest, InformationLeavesOutLobbiesWithoutAName) {
  const std::uint64_t named = world.hub.Lobbies().Create(kOther, online::kLobbyPublic, 4);
  TestDescription description;
  description.title = "Named";
  world.hub.Lobbies().SetData(named, kOther, "qvlname5", nameOf(description));
  const std::uint64_t nameless = world.hub.Lobbies().Create(kOther, online::kLobbyPublic, 4);
  qvl::LobbyInfoRequest_s request;
  // The nameless lobby stands first and holds up the whole request: the named one is reported only
  // when the wait is over, and the nameless one is then left out.
  request.lobbies = {qvl::lobbyIdentity(nameless), qvl::lobbyIdentity(named)};
  request.prototype.Reset(description.Clone());
  qvl::NetworkRequest_s handle;
  EXPECT_EQ(local().RequestLobbyInfo(request, &handle), LobbyManager_c::kOk);
  Frames();
  EXPECT_TRUE(g_completions.empty()) << "it waits for the missing name";
  now += qvl::SteamLobbyManager_c::kDataWaitMs;
  Frames();
  ASSERT_EQ(g_completions.size(), 1u);
  EXPECT_EQ(g_completions[0].ids, std::vector<std::uint64_t>{named});
  EXPECT_EQ(g_completions[0].names, std::vector<std::string>{"Named"});
}

TEST_F(LobbyTest, LeavingCompletesThenClosesTheLobby) {
  const std::uint64_t lobby = CreateLocal();
  g_completions.clear();
  qvl::NetworkRequest_s handle;
  EXPECT_EQ(local().LeaveLobby(qvl::lobbyIdentity(lobby), &handle), LobbyManager_c::kOk);
  // Leaving is only queued by the call. The lobby stays current until the next frame, which
  // delivers the completion and then closes it, so a caller may still use it right after asking to
  // leave.
  EXPECT_NE(local().GetCurrentLobby(), nullptr);
  Frames();
  ASSERT_EQ(g_completions.size(), 1u);
  EXPECT_EQ(g_completions[0].kind, LobbyManager_c::kLeaveRequest);
  EXPECT_EQ(local().GetCurrentLobby(), nullptr);
  EXPECT_EQ(world.hub.Lobbies().Find(lobby), nullptr) << "the last member out ends it";
}

}  // namespace
