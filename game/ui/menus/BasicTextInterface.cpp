/*
 * Shows a page by writing its items and texts into two arrays on the movie's root and then
 * invoking the movie function that goes with each. Button and text field callbacks return to the
 * page through ActivateItem. Without a movie both setters do nothing, so a page's content has to
 * be set once the movie is there.
 */
#include "game/ui/menus/BasicTextInterface.h"

#include "engine/core/string/NameHash.h"
#include "game/ui/MenuPage.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kButtonCallback = qvl::constHashString("ButtonCB");
constexpr std::uint32_t kSubmitTextField = qvl::constHashString("SUBMIT_TEXT_FIELD");

void activate(FrontEndPage_c* page, const uikit::Value* args, unsigned count) {
  if (!page) return;
  // Missing arguments become 0, for the id as for the value.
  const std::uint32_t id = count > 0 ? static_cast<std::uint32_t>(args[0].ToNumber()) : 0;
  page->ActivateItem(id, count > 1 ? args[1].ToNumber() : 0);
}

}  // namespace

uikit::Value BasicTextInterface::RootArray(const char* name) {
  uikit::Value array;
  const uikit::Value& root = GetRoot();
  // Callers write into the returned value without putting it back on the root, so it has to refer
  // to the movie's own array. If none can be made, a default value comes back, and their IsArray
  // test stops them.
  if (root.GetMember(name, array) && array.IsArray()) return array;
  if (!CreateArray(array)) return uikit::Value();
  root.SetMember(name, array);
  return array;
}

void BasicTextInterface::SetPageItems(const std::vector<std::unique_ptr<FrontEndPageItem>>& items) {
  uikit::Movie* movie = GetMovie();
  if (!movie) return;
  uikit::Value widgets = RootArray("widgets");
  if (!widgets.IsArray()) return;
  // Resizing first drops what a longer page left: after five items, a page of three keeps three.
  widgets.GetObject()->Elements().resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const FrontEndPageItem& item = *items[i];
    uikit::Value desc;
    CreateObject(desc, "qvl.WidgetDesc", nullptr, 0);
    desc.SetMember("text", uikit::Value(item.label.Data()));
    desc.SetMember("classID", uikit::Value(item.id));
    desc.SetMember("instanceID", uikit::Value(static_cast<std::uint32_t>(item.instance)));
    const bool field = item.id == kUserNameItem || item.id == kPasswordItem;
    desc.SetMember("widgetType", uikit::Value(field ? 1u : 0u));
    widgets.SetElement(static_cast<unsigned>(i), desc);
  }
  movie->Invoke("updateWidgets", nullptr, 0);
}

void BasicTextInterface::SetPageStrings(const std::vector<FrontEndPage_c::Text_s>& texts) {
  uikit::Movie* movie = GetMovie();
  if (!movie) return;
  uikit::Value labels = RootArray("LabelList");
  if (!labels.IsArray()) return;
  labels.GetObject()->Elements().resize(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    labels.SetElement(static_cast<unsigned>(i), uikit::Value(texts[i].text.Data()));
  movie->Invoke("ReOrderLabels", nullptr, 0);
}

void BasicTextInterface::OnPageAssigned(std::uint32_t, FrontEndPage_c*) {
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("resetHighlight", nullptr, 0);
}

bool BasicTextInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                        unsigned count) {
  if (hash == kButtonCallback) {
    activate(GetPage(), args, count);
    return true;
  }
  if (hash == kSubmitTextField) {
    activate(GetPage(), args, count);
    // The item's handler names the string the text goes to.
    if (auto* page = dynamic_cast<MenuPage_c*>(GetPage())) {
      // Activation ran first because it can set this target, and the page is fetched again after
      // it. Without a text argument the target gets an empty string.
      if (page->GetTextTarget())
        page->DeliverText(count > 2 && args[2].IsString() ? args[2].GetString().c_str() : "");
    }
    return true;
  }
  return HJMenuInterface::HandleCallback(hash, args, count);
}
