// qvl::Location_c: the player's region and language defaults, and the
// mapping of system language codes onto the localisation's languages.
#pragma once

#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class Location_c : public TEngineSystem_c<Location_c> {
 public:
  // Makes the one instance with the defaults below, registers it with the
  // engine with per-frame update and marks it active.
  static Location_c* Create();

  Location_c() = default;

  void Shutdown() override { m_active = 0; }

  // Country "gb", region name "UK", default and online language 18
  // (en_GB), region 1.
  void ResetDefaults();

  // The system language code of a region: 1 -> 18, 2 -> 1, 14 -> 0, else 18.
  static int LanguageForRegion(int region);
  // The localisation language of a system language code (en_GB by default).
  static int LocalisationIndexForLanguage(int code);
  // Whether the localisation has the files of the system language code.
  static bool HasLanguageFiles(int code);

  int IsActive() const { return m_active; }
  int GetSystemLanguage() const { return m_systemLanguage; }
  void SetSystemLanguage(int code) { m_systemLanguage = code; }
  int GetOnlineLanguage() const { return m_onlineLanguage; }
  void SetOnlineLanguage(int code) { m_onlineLanguage = code; }
  const char* GetCountryCode() const { return m_countryCode; }
  const char* GetRegionName() const { return m_regionName; }
  int GetDefaultLanguage() const { return m_defaultLanguage; }
  int GetRegion() const { return m_region; }

 private:
  int m_active = 0;
  int m_systemLanguage = 18;
  int m_onlineLanguage = 18;
  const char* m_countryCode = "gb";
  const char* m_regionName = "UK";
  int m_defaultLanguage = 18;
  int m_region = 1;
};

}  // namespace qvl
