#include "platform/uikit/RecordingMovie.h"

#include <gtest/gtest.h>

#include "platform/uikit/Loader.h"

namespace {

struct Fired : uikit::ExternalInterfaceHandler {
  std::vector<std::string> calls;
  void Callback(uikit::Movie& movie, const char* method, const uikit::Value*,
                unsigned count) override {
    calls.push_back(std::string(method) + "/" + std::to_string(count));
    movie.SetExternalInterfaceReturn(uikit::Value(std::int32_t{7}));
  }
};

TEST(UiKitRecordingMovie, LogsInvokesAndWritesAndAnswersFromStoredResults) {
  uikit::MovieRegistry registry;
  uikit::RecordingMovie* recording = nullptr;
  uikit::RecordingMovie::RegisterAt(registry, "QVLInterfaces/Any/Path.gfx",
                                    [&](uikit::RecordingMovie& movie) {
                                      // Runs when a movie is made at this path, so recording is
                                      // null until then.
                                      recording = &movie;
                                      movie.DeclareInstance("root.menu.list");
                                      movie.SetResult("root.menu.GetCount", uikit::Value(3.0));
                                    });
  uikit::Loader loader(registry);
  auto fired = std::make_shared<Fired>();
  loader.SetExternalInterfaceHandler(fired);
  auto movie = loader.CreateMovie("qvlinterfaces/any/path.gfx")->CreateInstance();
  ASSERT_EQ(recording, movie.get());

  uikit::Value list;
  ASSERT_TRUE(movie->GetVariable("root.menu.list", list));
  const uikit::Value args[] = {uikit::Value(std::uint32_t{2}), uikit::Value("two")};
  // The value knows the path it was read from, so the log shows the full name. SetItems has no
  // stored result and still succeeds.
  EXPECT_TRUE(list.Invoke(*movie, "SetItems", args, 2));
  uikit::Value count;
  EXPECT_TRUE(movie->Invoke("root.menu.GetCount", nullptr, 0, &count));
  EXPECT_EQ(count.GetNumber(), 3.0);
  // Nothing was declared or stored under root.missing, so the call fails and leaves no line in the
  // expected log.
  EXPECT_FALSE(movie->Invoke("root.missing.GetCount", nullptr, 0, &count));
  movie->SetVariable("root.tabEnabled", uikit::Value(false));
  uikit::Value scaleform;
  movie->GetVariable("qvl.Scaleform", scaleform);
  scaleform.SetMember("platform", uikit::Value(std::uint32_t{1}));
  const uikit::Value on(true);
  EXPECT_TRUE(scaleform.Invoke(*movie, "SetPadConnected", &on, 1));
  EXPECT_TRUE(recording->IsPadConnected());
  uikit::Value desc;
  // A created object has no path; the log names it by class and a number, "qvl.SpinnerDesc#1".
  movie->CreateObject(desc, "qvl.SpinnerDesc", nullptr, 0);
  desc.SetMember("label", uikit::Value("Volume"));

  const std::vector<std::string> expected = {
      "invoke root.menu.list.SetItems(uint 2, string \"two\")",
      "invoke root.menu.GetCount()",
      "set root.tabEnabled = bool false",
      "set qvl.Scaleform.platform = uint 1",
      "invoke qvl.Scaleform.SetPadConnected(bool true)",
      "set qvl.SpinnerDesc#1.label = string \"Volume\"",
  };
  EXPECT_EQ(recording->LogLines(), expected);

  // The 7 is what Fired sets as the return value for each call.
  EXPECT_EQ(recording->Fire("onSelect", {uikit::Value(std::int32_t{1})}).GetInt(), 7);
  movie->Advance(0);
  EXPECT_EQ(fired->calls, (std::vector<std::string>{
                              "onSelect/1", std::string(uikit::MovieScript::kMovieReadyCall) + "/0"}));
  recording->ClearLog();
  EXPECT_TRUE(recording->GetLog().empty());

  // A value that outlives its movie stops reporting to it.
  movie.reset();
  // The movie that recording points to is gone too, so only desc may be used here.
  desc.SetMember("label", uikit::Value("after"));
}

}  // namespace
