// deps: vorsk_game_campaign
// Reads arbitrary text as a tutorial file, then posts every step type's
// event inside and outside its zone, with and without a value, updates the
// tutorial across the wrap of the tick count and asks every query, and ends
// it (which deletes the message sequences it read).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/TutorialManager.h"
#include "game/campaign/TutorialStepTypes.h"
#include "platform/script/Sim.h"

namespace {

class FuzzHost : public TutorialHost {
 public:
  std::uint32_t nowMs() const override { return now; }
  bool showTutorialZone(const std::string&, bool, ZoneRect_s& rect) override {
    rect = {0.0f, 0.0f, 100.0f, 100.0f};
    return true;
  }
  bool selectedWaypoint(float& x, float& y) const override {
    x = 50.0f;
    y = 50.0f;
    return true;
  }
  std::uint32_t now = 0xFFFFF000u;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool scripts = (Con::registerGameCampaignEntries(), Sim::init(), true);
  (void)scripts;
  static qvl::RamFileSystem_c files;
  static qvl::MountManager_c* mounts = [] {
    qvl::MountManager_c* made = qvl::MountManager_c::Create();
    made->Mount("Tutorials/", &files, false);
    return made;
  }();
  if (qvl::Stream_c* out = mounts->OpenWrite("Tutorials/fuzz.xml", false, 0)) {
    out->Write(data, static_cast<std::int32_t>(size));
    delete out;
  }
  FuzzHost host;
  TutorialManager_c* tutorial = TutorialManager_c::Create();
  tutorial->SetHost(&host);
  tutorial->LoadTutorial(static_cast<std::int32_t>(size % 8), "Tutorials/fuzz.xml");
  for (int round = 0; round < 3; ++round) {
    for (std::int32_t type = 0; type <= kTutorialNoStep; ++type) {
      for (const TutorialEvent& event :
           {TutorialEvent{type, 50.0f, 50.0f, -1}, TutorialEvent{type, 100.0f, 0.0f, 17},
            TutorialEvent{type, -1.0f, -1.0f, 1}}) {
        tutorial->TestCurrentStep(event);
        tutorial->PostEvent(event);
      }
      host.now += 700;
      tutorial->Update();
    }
    for (std::int32_t id = -1; id <= 23; ++id) {
      tutorial->IsContextBlocked(id);
      tutorial->IsOptionBlocked(id);
    }
    tutorial->IsZoomInAllowed();
    tutorial->IsZoomOutAllowed();
    tutorial->IsAllCommandsFromStep();
    tutorial->SetIMShowsAllCommands(round == 1);
    tutorial->IsAllCommandsFromIM();
    tutorial->IsOrderPermitted(nullptr);
    tutorial->IsCurrentStepDone();
  }
  tutorial->ExitTutorial();
  TutorialManager_c::Destroy();
  return 0;
}
