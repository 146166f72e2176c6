/*
 * Logs what is done to a movie, as member sets and method calls with readable paths. Watched
 * objects report their sets to this movie as observer, and InvokeMethod logs calls before running
 * them. Both find the target's name in the same watch list, which holds weak pointers and keeps no
 * object alive. Stored results stand in for methods that have no function.
 */
#include "platform/uikit/RecordingMovie.h"

namespace uikit {

RecordingMovie::RecordingMovie() { Watch(GetRootNode(), "root"); }

RecordingMovie::~RecordingMovie() {
  // Values held elsewhere may outlive the movie; they stop reporting to it.
  for (auto& watched : m_watched) {
    // The objects hold a plain pointer to this movie, so those still alive must drop it here.
    if (auto object = watched.first.lock()) object->SetObserver(nullptr);
  }
}

void RecordingMovie::RegisterAt(MovieRegistry& registry, const std::string& path,
                                std::function<void(RecordingMovie&)> setup, float stageWidth,
                                float stageHeight) {
  MovieEntry entry;
  entry.stageWidth = stageWidth;
  entry.stageHeight = stageHeight;
  entry.factory = [setup]() -> std::unique_ptr<Movie> {
    auto movie = std::make_unique<RecordingMovie>();
    // Runs on a movie just constructed and not yet attached, so setup has no loader or
    // "qvl.Scaleform" object to work with.
    if (setup) setup(*movie);
    return movie;
  };
  registry.Register(path, std::move(entry));
}

void RecordingMovie::Build(DisplayNode&) {
  // The object exists only once attaching has begun, so it cannot be watched in the constructor.
  // Its "SetPadConnected" member is set earlier and so is not logged.
  Watch(GetScaleformObject().GetObject(), "qvl.Scaleform");
}

void RecordingMovie::Watch(const std::shared_ptr<Object>& object, std::string path) {
  object->SetObserver(this);
  m_watched.emplace_back(object, std::move(path));
}

std::string RecordingMovie::PathOf(const Object* object) const {
  for (const auto& watched : m_watched) {
    // A dead object locks to null, so a new object at the same address does not inherit its path.
    // Objects not watched go by their class name.
    if (watched.first.lock().get() == object) return watched.second;
  }
  return object ? object->GetClassName() : "?";
}

// Walks the path from the root, reusing children that exist and making a container for each that
// is missing. "root.menu.title" and "menu.title" give the same node.
DisplayNode& RecordingMovie::DeclareInstance(const std::string& path) {
  std::string name = path;
  if (name.rfind("root.", 0) == 0) name = name.substr(5);
  DisplayNode* node = &GetRoot();
  std::string walked = "root";
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t dot = name.find('.', start);
    const std::string part = name.substr(start, dot == std::string::npos ? dot : dot - start);
    walked += "." + part;
    DisplayNode* child = node->FindChild(part);
    if (!child) {
      auto made = DisplayNode::MakeContainer(part);
      // Watched before AddChild, because the move there empties the pointer.
      Watch(made, walked);
      child = &node->AddChild(std::move(made));
    }
    node = child;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return *node;
}

// The path must be the full one that InvokeMethod builds, such as "root.menu.Show", since the
// match is exact. A second result for the same path replaces the first.
void RecordingMovie::SetResult(const std::string& methodPath, Value result) {
  for (auto& stored : m_results) {
    if (stored.first == methodPath) {
      stored.second = std::move(result);
      return;
    }
  }
  m_results.emplace_back(methodPath, std::move(result));
}

bool RecordingMovie::InvokeMethod(const Value& target, const std::string& method,
                                  const Value* args, unsigned count, Value* result) {
  if (result) result->SetUndefined();
  if (!target.IsObjectLike()) return false;
  const std::string path = PathOf(target.GetObject().get());
  // Logged before the function runs, so sets it makes on watched objects come after the call in
  // the log.
  m_log.push_back({Entry::Kind::kInvoke, path, method, std::vector<Value>(args, args + count)});
  // A function member (such as "SetPadConnected") runs as in any movie.
  if (MovieScript::InvokeMethod(target, method, args, count, result)) return true;
  for (const auto& stored : m_results) {
    if (stored.first == path + "." + method) {
      if (result) *result = stored.second;
      return true;
    }
  }
  // A method with neither function nor stored result still counts as invoked, with an undefined
  // result; only a target that is not an object fails.
  return true;
}

void RecordingMovie::CreateObject(Value& out, const std::string& className, const Value* args,
                                  unsigned count) {
  MovieScript::CreateObject(out, className, args, count);
  // Watched after the constructor has run, so members it sets on a new object are not logged. The
  // counter is shared with arrays: after an object numbered 4, an array becomes "Array#5".
  Watch(out.GetObject(), className + "#" + std::to_string(++m_made));
}

void RecordingMovie::CreateArray(Value& out) {
  MovieScript::CreateArray(out);
  Watch(out.GetObject(), "Array#" + std::to_string(++m_made));
}

void RecordingMovie::OnMemberSet(const Object& object, const std::string& name,
                                 const Value& value) {
  // The new value is stored as the single argument, which LogLines reads as the first one.
  m_log.push_back({Entry::Kind::kSet, PathOf(&object), name, {value}});
}

std::vector<std::string> RecordingMovie::LogLines() const {
  std::vector<std::string> lines;
  for (const Entry& entry : m_log) {
    std::string line;
    if (entry.kind == Entry::Kind::kInvoke) {
      line = "invoke " + entry.target + "." + entry.name + "(";
      for (std::size_t i = 0; i < entry.args.size(); ++i) {
        line += (i ? ", " : "") + entry.args[i].Describe();
      }
      line += ")";
    } else {
      line = "set " + entry.target + "." + entry.name + " = " + entry.args[0].Describe();
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace uikit
