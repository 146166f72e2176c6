#include "game/campaign/StatReportSystem.h"

StatReportSystem_c* StatReportSystem_c::Create() {
  StatReportSystem_c* reporter = new StatReportSystem_c();
  reporter->Register(false);
  return reporter;
}

StatReportSystem_c* getStatReportSystem() {
  return StatReportSystem_c::GetInstance();
}
