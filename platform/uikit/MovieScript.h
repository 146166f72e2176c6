// The base of our movies: a class builds its tree on the stage, answers the
// methods the game invokes by name, raises its calls by name through the
// loader's handler, holds the "qvl.Scaleform" object (whose
// "SetPadConnected" the game invokes) and, on its first frame, raises the
// call that asks the game to publish the platform.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/uikit/Movie.h"

namespace uikit {

class MovieScript : public Movie {
 public:
  // Names of the calls every movie may raise: the first-frame call (the
  // game publishes the platform into "qvl.Scaleform"), a sound to play by
  // name, and the keyboard key that stands for a pad button.
  static constexpr const char* kMovieReadyCall = "movieReady_3ETOR0";
  static constexpr const char* kPlaySoundCall = "playSound_5SY_OJ";
  static constexpr const char* kButtonKeyNameCall = "buttonKeyName_CBxdfv";

  bool IsPadConnected() const { return m_padConnected; }
  // The "qvl.Scaleform" object.
  const Value& GetScaleformObject() const { return m_scaleform; }

 protected:
  // Builds the tree on the root; called once, when the movie is attached.
  virtual void Build(DisplayNode& root) { (void)root; }
  // Each frame after the first-frame call, with the seconds advanced.
  virtual void Tick(float seconds) { (void)seconds; }
  virtual void OnPadConnected(bool connected) { (void)connected; }

  // A method of the root the game may invoke.
  void AddMethod(const std::string& name,
                 std::function<Value(const Value* args, unsigned count)> method);
  // Raises a call to the game; its answer.
  Value Call(const std::string& name, std::vector<Value> args = {});
  void PlaySound(const std::string& sound) { Call(kPlaySoundCall, {Value(sound)}); }

 private:
  void OnAttach() final;
  void OnFrame(float seconds, bool first) final;

  Value m_scaleform;
  bool m_padConnected = false;
};

}  // namespace uikit
