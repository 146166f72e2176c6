// The widgets our movies are built of: a focusable container of a given
// size with a background, a focus frame and a label, that answers the
// navigation keys and the pointer and raises its call by name. Buttons,
// toggles, sliders, spinners (also the option rows), text entry fields,
// progress bars, popups and image areas derive from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/uikit/DisplayNode.h"
#include "platform/uikit/Event.h"

namespace uikit {

class Movie;

class Widget : public DisplayNode {
 public:
  // callName: the call raised when the widget is used ("" for none).
  Widget(std::string name, float width, float height, std::string callName,
         std::string label = "");

  bool enabled = true;
  const std::string& GetCallName() const { return m_callName; }
  DisplayNode& Background() const { return *FindChild("bg"); }
  DisplayNode& Label() const { return *FindChild("label"); }
  bool IsFocused() const { return m_focused; }

  // Whether focus can rest on the widget.
  virtual bool IsFocusable() const { return true; }
  // A key pressed while focused; true when the widget used it. The base
  // passes its navigation meaning to OnNav.
  virtual bool OnKey(Movie& movie, const Event& event) {
    return OnNav(movie, navKeyOf(event.keyCode));
  }
  virtual bool OnNav(Movie& movie, NavKey key) { (void)movie, (void)key; return false; }
  // The pointer (mouse or touch) pressed, moved or released at local.
  virtual void OnPointer(Movie& movie, Point local, std::uint32_t type);
  void SetFocused(bool focused);

  static constexpr std::uint32_t kIdleColour = 0xFF2A3140u;
  static constexpr std::uint32_t kFocusColour = 0xFFE8B040u;

 protected:
  // Raises the widget's call with its name first, then the arguments.
  void Raise(Movie& movie, std::vector<Value> args = {});
  // Called when used by the confirm key or a click.
  virtual void Activate(Movie& movie) { Raise(movie); }

 private:
  std::string m_callName;
  bool m_focused = false;
};

class Button : public Widget {
 public:
  using Widget::Widget;
  bool OnNav(Movie& movie, NavKey key) override;
};

// On or off; confirm, left and right flip it; raises (name, on).
class Toggle : public Widget {
 public:
  Toggle(std::string name, float width, float height, std::string callName, std::string label,
         bool on);
  bool IsOn() const { return m_on; }
  void SetOn(bool on);
  bool OnNav(Movie& movie, NavKey key) override;

 protected:
  void Activate(Movie& movie) override;

 private:
  bool m_on;
};

// A value from 0 to 1 in steps; left and right step it, the pointer drags
// it; raises (name, value) on every change.
class Slider : public Widget {
 public:
  Slider(std::string name, float width, float height, std::string callName, float value,
         float step = 0.05f);
  float GetValue() const { return m_value; }
  void SetValue(float value);
  bool OnNav(Movie& movie, NavKey key) override;
  void OnPointer(Movie& movie, Point local, std::uint32_t type) override;

 protected:
  void Activate(Movie&) override {}

 private:
  void Change(Movie& movie, float value);
  float m_value = 0;
  float m_step;
};

// One of a list of choices (an option row); left and right cycle through
// them; raises (name, index).
class Spinner : public Widget {
 public:
  Spinner(std::string name, float width, float height, std::string callName, std::string label,
          std::vector<std::string> choices, unsigned index);
  unsigned GetIndex() const { return m_index; }
  void SetIndex(unsigned index);
  bool OnNav(Movie& movie, NavKey key) override;

 protected:
  void Activate(Movie& movie) override;

 private:
  std::vector<std::string> m_choices;
  unsigned m_index = 0;
};

// A line of text typed in; confirm raises (name, text).
class TextEntry : public Widget {
 public:
  using Widget::Widget;
  const std::string& GetText() const { return Label().text; }
  void SetText(std::string text) { Label().text = std::move(text); }
  // Printable keys and Backspace edit the text; confirm raises the call.
  bool OnKey(Movie& movie, const Event& event) override;
  bool OnNav(Movie& movie, NavKey key) override;

 protected:
  void Activate(Movie& movie) override { Raise(movie, {Value(GetText())}); }
};

// Shows a fraction from 0 to 1; never focused.
class ProgressBar : public Widget {
 public:
  ProgressBar(std::string name, float width, float height, float fraction);
  void SetFraction(float fraction);
  float GetFraction() const { return m_fraction; }
  bool IsFocusable() const override { return false; }

 private:
  float m_fraction = 0;
};

// A framed panel over the stage with a title and content; shown and hidden
// as a whole; never focused itself.
class Popup : public Widget {
 public:
  Popup(std::string name, float width, float height, std::string title);
  bool IsFocusable() const override { return false; }
};

// An area showing an image by name; never focused.
class ImageArea : public Widget {
 public:
  ImageArea(std::string name, float width, float height, std::string image);
  void SetImage(std::string image) { FindChild("image")->image = std::move(image); }
  bool IsFocusable() const override { return false; }
};

}  // namespace uikit
