#include "game/ui/dialogs/TextEntryInterface.h"

void TextEntryInterface_c::StartBox(TextEntryCallback* callback, const TextEntryRequest& request) {
  m_callback.reset(callback);
  uikit::Movie* movie = GetMovie();
  const uikit::Value title(std::string(request.title.Data()));
  m_initialText = request.initialText.Data();
  m_currentText = m_initialText;
  const uikit::Value initial(m_initialText);
  if (movie) {
    movie->Invoke("StartBox", nullptr, 0);
    movie->Invoke("SetTitleText", &title, 1);
    movie->Invoke("SetBoxText", &initial, 1);
    movie->Invoke("ShowTextBox", nullptr, 0);
  }
  SetAcceptsInput(true);
  Show();
}
