/*
 * Holds the player's region and language as integer codes and translates them in two steps: a
 * region gives a system language code, and that code gives a localisation language. Both lookups
 * are static and need no instance.
 */
#include "engine/system/Location.h"

#include "engine/system/Localisation.h"

namespace qvl {

Location_c* Location_c::Create() {
  Location_c* location = GetInstance();
  if (location == nullptr) {
    location = new Location_c();
    location->m_systemLanguage = 18;
    location->Register(true);
    location->m_active = 1;
  }
  return location;
}

void Location_c::ResetDefaults() {
  m_countryCode = "gb";
  m_regionName = "UK";
  m_defaultLanguage = 18;
  m_onlineLanguage = 18;
  m_region = 1;
}

int Location_c::LanguageForRegion(int region) {
  switch (region) {
    case 2:
      return 1;
    case 14:
      return 0;
    default:
      return 18;
  }
}

// Code 18, the usual default, has no case and reaches en_GB through the default branch, as an
// unmapped code such as 7 does.
int Location_c::LocalisationIndexForLanguage(int code) {
  switch (code) {
    case 0:
      return LANGUAGE_JA_JP;
    case 1:
      return LANGUAGE_EN_US;
    case 2:
      return LANGUAGE_FR_FR;
    case 3:
      return LANGUAGE_ES_ES;
    case 4:
      return LANGUAGE_DE_DE;
    case 5:
      return LANGUAGE_IT_IT;
    default:
      return LANGUAGE_EN_GB;
  }
}

bool Location_c::HasLanguageFiles(int code) {
  Localisation_c* localisation = Localisation_c::GetInstance();
  return localisation != nullptr && localisation->HasLanguage(LocalisationIndexForLanguage(code));
}

}  // namespace qvl
