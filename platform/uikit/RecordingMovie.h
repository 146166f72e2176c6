// A movie for tests, registered under any path: the test declares its
// instances, members and method results; the movie logs every method
// invoked on its objects and every member written, with typed values, and
// fires calls to the game on the test's word.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/uikit/MovieRegistry.h"
#include "platform/uikit/MovieScript.h"

namespace uikit {

class RecordingMovie : public MovieScript, private ObjectObserver {
 public:
  struct Entry {
    enum class Kind { kInvoke, kSet };
    Kind kind;
    std::string target;  // the object's path ("root.menu", "qvl.Scaleform")
    std::string name;    // the method or member
    std::vector<Value> args;
  };

  RecordingMovie();
  ~RecordingMovie() override;

  // Registers recording movies at the path; setup is handed each new one.
  static void RegisterAt(MovieRegistry& registry, const std::string& path,
                         std::function<void(RecordingMovie&)> setup = {},
                         float stageWidth = 960, float stageHeight = 544);

  // A container instance at the dotted path under root ("root.menu.item"),
  // made with any missing parents; its methods are answered and logged.
  DisplayNode& DeclareInstance(const std::string& path);
  // What invoking the method path ("root.menu.GetCount") answers; other
  // methods of declared objects answer undefined.
  void SetResult(const std::string& methodPath, Value result);
  // Raises a call to the game as the movie would; its answer.
  Value Fire(const std::string& name, std::vector<Value> args = {}) { return Call(name, args); }

  const std::vector<Entry>& GetLog() const { return m_log; }
  void ClearLog() { m_log.clear(); }
  // The log as lines: "invoke root.menu.Show(int 3, string \"x\")",
  // "set root.title = string \"x\"".
  std::vector<std::string> LogLines() const;

  bool InvokeMethod(const Value& target, const std::string& method, const Value* args,
                    unsigned count, Value* result) override;
  void CreateObject(Value& out, const std::string& className, const Value* args,
                    unsigned count) override;
  void CreateArray(Value& out) override;

 private:
  void Build(DisplayNode& root) override;
  void OnMemberSet(const Object& object, const std::string& name, const Value& value) override;
  void Watch(const std::shared_ptr<Object>& object, std::string path);
  std::string PathOf(const Object* object) const;

  std::vector<std::pair<std::weak_ptr<Object>, std::string>> m_watched;
  std::vector<std::pair<std::string, Value>> m_results;
  std::vector<Entry> m_log;
  unsigned m_made = 0;
};

}  // namespace uikit
