// The online service the engine's network manager connects to. The offline
// service, which no client reaches, is one implementation.
#pragma once

namespace online {

// Told when the store's text-input overlay closes, with whether the user
// submitted a text.
class TextInputListener {
 public:
  virtual void OnGamepadTextInputDismissed(bool submitted) = 0;

 protected:
  ~TextInputListener() = default;
};

class Service {
 public:
  virtual ~Service() = default;
  // Connects; false when the service cannot be reached.
  virtual bool Initialise() = 0;
  virtual bool IsOnline() const = 0;
  // The store's current game language; empty when the store is unavailable.
  virtual const char* GetCurrentGameLanguage() const = 0;

  // The store's one-line text-input overlay: true when it shows, with the
  // title, at most maxLength characters and the text to start from (UTF-8);
  // a password entry hides what is typed.
  virtual bool ShowGamepadTextInput(bool password, const char* title, unsigned maxLength,
                                    const char* initialText) = 0;
  // The text the overlay's last entry submitted, as terminated UTF-8 cut to
  // size bytes; false when there is none.
  virtual bool GetEnteredGamepadTextInput(char* text, unsigned size) = 0;
  // The listener hears every dismissal of the overlay until unregistered.
  virtual void RegisterTextInputListener(TextInputListener* listener) = 0;
  virtual void UnregisterTextInputListener(TextInputListener* listener) = 0;
};

}  // namespace online
