/*
 * Connects a derived movie to named calls in both directions: functions stored as members can be
 * invoked from outside, and Call raises calls through the loader's handler. Attaching sets up the
 * shared "qvl" object before Build, and each frame ends in Tick.
 */
#include "platform/uikit/MovieScript.h"

namespace uikit {

void MovieScript::OnAttach() {
  auto qvl = std::make_shared<Object>("qvl");
  m_scaleform = Value(std::make_shared<Object>("qvl.Scaleform"));
  m_scaleform.SetMember("SetPadConnected",
                        Value(makeFunction([](Movie& movie, const Value* args, unsigned count, Value&) {
                          // The movie the call is made on, which may not be this one.
                          auto* script = dynamic_cast<MovieScript*>(&movie);
                          // Without a boolean first argument the call changes nothing and
                          // OnPadConnected is not run.
                          if (!script || count < 1 || !args[0].IsBool()) return;
                          script->m_padConnected = args[0].GetBool();
                          script->OnPadConnected(script->m_padConnected);
                        })));
  qvl->SetMember("Scaleform", m_scaleform);
  GetGlobals().SetMember("qvl", Value(qvl));
  // Comes last, so Build can already reach "qvl.Scaleform".
  Build(GetRoot());
}

void MovieScript::OnFrame(float seconds, bool first) {
  // Raised before the first Tick, so whatever the handler sets during the call is in place there.
  if (first) Call(kMovieReadyCall);
  Tick(seconds);
}

void MovieScript::AddMethod(const std::string& name,
                            std::function<Value(const Value* args, unsigned count)> method) {
  GetRoot().SetMember(name, Value(makeFunction(
                                [method = std::move(method)](Movie&, const Value* args,
                                                             unsigned count, Value& result) {
                                  // The method does not receive the movie, so anything it needs
                                  // must be captured and must live as long as the root keeps the
                                  // function.
                                  result = method(args, count);
                                })));
}

Value MovieScript::Call(const std::string& name, std::vector<Value> args) {
  return RaiseCall(name, args.data(), static_cast<unsigned>(args.size()));
}

}  // namespace uikit
