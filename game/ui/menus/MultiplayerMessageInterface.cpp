/*
 * Fills the message movie with its three localised texts when the page with hash kMessagePage is
 * assigned; other pages are ignored, and without a movie nothing is sent.
 */
#include "game/ui/menus/MultiplayerMessageInterface.h"

#include "game/ui/LocalisedText.h"
#include "platform/uikit/Movie.h"

void MultiplayerMessageInterface::OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c*) {
  if (pageHash != kMessagePage) return;
  const uikit::Value texts[3] = {uikit::Value(localisedText(0x793A5609u)),
                                 uikit::Value(localisedText(0x23BE98F1u)),
                                 uikit::Value(localisedText(0xA59469CFu))};
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("root.buildScreen", texts, 3);
}
