// The ids of the statistics the game changes: each is the FNV-1 hash of a
// name in "Missions/statistics.xml" (the name is given beside it).
// "Flag1Clear" and "Flag1Set" are the two halves the scripts' first flag
// splits a mode's statistics into; "Flag2" is the second, mode-specific flag.
#pragma once

#include <cstdint>

namespace statid {

// An id is a hash, not an index, so none can be computed from a mode or a flag: code that picks by
// either has to name each constant. The hash covers the whole name, including the part after the
// underscore, so editing one character of the XML name gives another id and this constant has to
// change with it. Scripts reach the statistic by that full name, "MatchesCreated_0W4Yon", not by
// the constant's name.
inline constexpr std::uint32_t kMatchesCreated = 0x1094B96Au;  // "MatchesCreated_0W4Yon"
// The two halves of kMatchesCreated. The Set half is declared before the Clear half here, while
// the Flag1 pairs further down put Clear first, so position within a pair does not tell which half
// an id is.
inline constexpr std::uint32_t kMatchesCreatedFlagSet =
    0x48017AA2u;  // "MatchesCreatedFlagSet_8lgGvS"
inline constexpr std::uint32_t kMatchesCreatedFlagClear =
    0x4C248528u;  // "MatchesCreatedFlagClear_4Nt9SR"
// From here there are two ids for each of five modes. No id holds a mode's created matches
// regardless of the flag; that figure is the sum of the two halves, for instance 3 with the flag
// set and 5 with it clear for 8.
inline constexpr std::uint32_t kCreatedExterminationFlagSet =
    0x457FA0AFu;  // "CreatedExterminationFlagSet_Ol_5A"
inline constexpr std::uint32_t kCreatedExterminationFlagClear =
    0x95074C41u;  // "CreatedExterminationFlagClear_NZHi2l"
// Secure, like Hostage and Charge, has a second flag in the kMp and kSk ids below, but its created
// matches are split by one flag only.
inline constexpr std::uint32_t kCreatedSecureFlagSet =
    0x98B5F0FDu;  // "CreatedSecureFlagSet_0qS5xq"
inline constexpr std::uint32_t kCreatedSecureFlagClear =
    0x417CCD2Fu;  // "CreatedSecureFlagClear_9cENn8"
// Disputed and Extermination have no Flag2 ids anywhere in this header, so code that selects by
// the second flag must leave these two modes out.
inline constexpr std::uint32_t kCreatedDisputedFlagSet =
    0x9D5A0FF2u;  // "CreatedDisputedFlagSet_08uHfA"
inline constexpr std::uint32_t kCreatedDisputedFlagClear =
    0x06F52484u;  // "CreatedDisputedFlagClear_7Nbp8f"
// Hostage stands before Charge here and in the reporter's kReported list, but after Charge in the
// kMp and kSk blocks. A table built in one order must not be indexed by the other.
inline constexpr std::uint32_t kCreatedHostageFlagSet =
    0x53152AC7u;  // "CreatedHostageFlagSet_18R4tY"
inline constexpr std::uint32_t kCreatedHostageFlagClear =
    0xEE56716Du;  // "CreatedHostageFlagClear_29R9TS"
// With this pair the created group comes to thirteen ids: one total, its two halves, and ten by
// mode and half.
inline constexpr std::uint32_t kCreatedChargeFlagSet = 0xB143FD0Eu;  // "CreatedChargeFlagSet__PBfs"
inline constexpr std::uint32_t kCreatedChargeFlagClear =
    0x8E48AA48u;                                                 // "CreatedChargeFlagClear_I9_VR"
inline constexpr std::uint32_t kSurvivingUnits = 0x7F173E1Eu;    // "SurvivingUnits_6lbziW"
// The class numbers run from 2 to 6. There is no id for a class 1, so a loop over the classes has
// to start at 2, and the five values need not add up to kSurvivingUnits.
inline constexpr std::uint32_t kSurvivorsClass2 = 0xC9126A69u;   // "SurvivorsClass2_0ndj2p"
inline constexpr std::uint32_t kSurvivorsClass3 = 0x713473A4u;   // "SurvivorsClass3_30w4Uk"
inline constexpr std::uint32_t kSurvivorsClass4 = 0x587C8A9Fu;   // "SurvivorsClass4_23RFlS"
inline constexpr std::uint32_t kSurvivorsClass5 = 0x2774824Au;   // "SurvivorsClass5_5PE1eR"
inline constexpr std::uint32_t kSurvivorsClass6 = 0x24F02364u;   // "SurvivorsClass6_0n0PX5"
// Not the same statistic as kMultiplayerUnharmedWins, which has an id of its own in the
// multiplayer group.
inline constexpr std::uint32_t kWinsWithoutLoss = 0xCE2F1F3Au;   // "WinsWithoutLoss_5WbXRB"
// Unlike kSkirmishWins, kMenuSkirmishWins and kMultiplayerWins, this one names no kind of play.
// All four are plain 32-bit numbers, so the compiler accepts any of them in place of another.
inline constexpr std::uint32_t kWins = 0x13EF1B63u;              // "Wins_0KVwR4"
// The sum and the average are two statistics with ids of their own; nothing in this header derives
// one from the other. With kWins at 4, a sum of 300 corresponds to an average of 75.
inline constexpr std::uint32_t kWinScoreSum = 0x923B9FB0u;       // "WinScoreSum_3bh1Gb"
inline constexpr std::uint32_t kWinScoreAverage = 0x8C2BCF57u;   // "WinScoreAverage_1UCssc"
// The counterpart of kWins. Units lost are a different matter and are held by kLossesTotal and the
// ids after it; the similar names make the two easy to swap.
inline constexpr std::uint32_t kLosses = 0x3B02F407u;            // "Losses_2bLE7D"
// Loss scores are kept apart from win scores, so an average over both has to be weighted by the
// counts: 4 wins summing to 300 and 1 loss of 25 give 325 / 5 = 65, not the 50 halfway between 75
// and 25.
inline constexpr std::uint32_t kLossScoreSum = 0x2C0294B1u;      // "LossScoreSum_MrL_Q"
inline constexpr std::uint32_t kLossScoreAverage = 0x8EAE260Au;  // "LossScoreAverage_3nw75R"
// The outcomes after this count are in the order losses, draws, wins, and the multiplayer and
// per-mode groups keep the same order. The campaign mission rows do not: they put won before lost.
inline constexpr std::uint32_t kSkirmishesPlayed = 0x1DA4CC4Fu;  // "SkirmishesPlayed_6BoQSu"
inline constexpr std::uint32_t kSkirmishLosses = 0xC1B589B7u;    // "SkirmishLosses_G_EQaC"
// A draw enters neither side of a ratio of wins to losses. 5 wins and 5 losses give 1 whether or
// not 5 more were drawn, so this count is needed to tell the two cases apart.
inline constexpr std::uint32_t kSkirmishDraws = 0xC0BDB734u;     // "SkirmishDraws_0Eu_pd"
inline constexpr std::uint32_t kSkirmishWins = 0x2BB6E046u;      // "SkirmishWins_UoYTz"
// A ratio is seldom a whole number. Statistics are read as floating-point values throughout:
// GetStatistic hands scripts a float, and the reporter prints with "%g". Rounding to an integer on
// the way would turn 1.5 into something else.
inline constexpr std::uint32_t kSkirmishWinLossRatio = 0x8413A183u;  // "SkirmishWinLossRatio_k1QdB"
// Menu skirmishes have this count and a count of wins, with no ids for losses or draws. What is
// left after the wins cannot be divided further: 6 played and 4 won leaves 2 that were one or the
// other.
inline constexpr std::uint32_t kMenuSkirmishesPlayed =
    0x5D65D1E8u;                                                  // "MenuSkirmishesPlayed_6da6ds"
inline constexpr std::uint32_t kMenuSkirmishWins = 0x2DD2276Eu;   // "MenuSkirmishWins_6l1E5m"
// The count over all modes. The played counts of the five kMp modes are five further statistics
// with their own ids, not parts read out of this one.
inline constexpr std::uint32_t kMultiplayerPlayed = 0x7F688F05u;  // "MultiplayerPlayed_7X7ocb"
// At this overall level only the played count is split by a flag. The multiplayer losses, draws,
// wins and ratio that follow are whole, and are split only within the modes.
inline constexpr std::uint32_t kMultiplayerPlayedFlagSet =
    0x1D62697Du;  // "MultiplayerPlayedFlagSet_0BdIbG"
inline constexpr std::uint32_t kMultiplayerPlayedFlagClear =
    0x1B607967u;  // "MultiplayerPlayedFlagClear_FPTkdh"
// The overall multiplayer results are not in kReported, so changing one sends nothing through
// StatReportSystem_c. GetStatisticsChanged can still turn true, as it looks at the manager's
// change count and not at ids.
inline constexpr std::uint32_t kMultiplayerLosses = 0x5E4C4CC9u;  // "MultiplayerLosses_DxTei"
inline constexpr std::uint32_t kMultiplayerDraws = 0xC3167FA6u;   // "MultiplayerDraws_4bMoJy"
inline constexpr std::uint32_t kMultiplayerWins = 0x108C84ECu;    // "MultiplayerWins_1Z3l_"
// Listeners subscribe by id, so one that watches kMultiplayerWins is not thereby told of a change
// to this ratio; it needs a subscription of its own.
inline constexpr std::uint32_t kMultiplayerWinLossRatio =
    0xC76722E1u;  // "MultiplayerWinLossRatio_1CQ2vT"
inline constexpr std::uint32_t kMultiplayerUnharmedWins =
    0xE26CEA44u;  // "MultiplayerUnharmedWins_H3r_Y"
// A statistic separate from kMultiplayerPlayed. The two may differ, so one must not stand in for
// the other.
inline constexpr std::uint32_t kMultiplayerResults = 0x9EFF8BBFu;  // "MultiplayerResults_21YNOF"
inline constexpr std::uint32_t kFavouriteMode = 0xF6AA8432u;       // "FavouriteMode_3dzAau"
// The first of the five kMp mode blocks. The common pattern is one unsplit played count, then
// Side, Pair, Losses, Draws, Wins and Ratio, each as a Clear and a Set half: 1 + 6 x 2 = 13 ids.
// Disputed has just these; Secure and Charge have four more for the second flag, and Hostage is
// laid out differently.
inline constexpr std::uint32_t kMpExterminationPlayed =
    0x6DA4AB32u;  // "MpExterminationPlayed_1K6PFQ"
// StatReportSystem_c::Create subscribes to this id, so a change to it goes to the game server as
// "ReportStat". Of each kMp block only the two Side ids are reported, which makes ten over the
// five modes.
inline constexpr std::uint32_t kMpExterminationSideFlag1Clear =
    0x91584E51u;  // "MpExterminationSideFlag1Clear_3Lst7q"
// Reported apart from the Clear half: a change here sends this statistic's name and value alone. A
// receiver that wants the figure regardless of the flag has to add the last values of both halves.
inline constexpr std::uint32_t kMpExterminationSideFlag1Set =
    0x1257019Du;  // "MpExterminationSideFlag1Set_9y4goe"
// The reporter does not listen to the Pair ids, although they stand right after the Side ids that
// it does listen to. Pair ids exist in the kMp blocks only; the kSk blocks have none.
inline constexpr std::uint32_t kMpExterminationPairFlag1Clear =
    0xBB9EFFA3u;  // "MpExterminationPairFlag1Clear_GAl2_"
inline constexpr std::uint32_t kMpExterminationPairFlag1Set =
    0x6BD266D7u;  // "MpExterminationPairFlag1Set_6d30RU"
// From here on come the outcomes, each split by the first flag. The mode's losses regardless of
// the flag need both halves, say 2 + 3 = 5.
inline constexpr std::uint32_t kMpExterminationLossesFlag1Clear =
    0xBB9A9A1Du;  // "MpExterminationLossesFlag1Clear_48TDN"
inline constexpr std::uint32_t kMpExterminationLossesFlag1Set =
    0x40A30B81u;  // "MpExterminationLossesFlag1Set_2WVAO"
inline constexpr std::uint32_t kMpExterminationDrawsFlag1Clear =
    0x2CA6B622u;  // "MpExterminationDrawsFlag1Clear_46LsKM"
inline constexpr std::uint32_t kMpExterminationDrawsFlag1Set =
    0x47A98A1Eu;  // "MpExterminationDrawsFlag1Set_0SJBGZ"
// Wins belong with the losses of the same half. Setting the Clear wins against the Set losses
// gives a figure that corresponds to neither ratio id below.
inline constexpr std::uint32_t kMpExterminationWinsFlag1Clear =
    0x9ED25D20u;  // "MpExterminationWinsFlag1Clear_5SukHM"
inline constexpr std::uint32_t kMpExterminationWinsFlag1Set =
    0xDEA0AD34u;  // "MpExterminationWinsFlag1Set_1QqXuf"
// The halves of a ratio cannot be added or averaged as the counts can. 3 wins to 1 loss is 3 and 1
// win to 3 losses is about 0.33, whose mean is about 1.67, yet together they are 4 to 4, which is
// 1. A ratio for the whole mode has to start from the win and loss counts.
inline constexpr std::uint32_t kMpExterminationRatioFlag1Clear =
    0x38EF2C25u;  // "MpExterminationRatioFlag1Clear_7q0yiD"
inline constexpr std::uint32_t kMpExterminationRatioFlag1Set =
    0x8392E9C9u;  // "MpExterminationRatioFlag1Set_GL9q7Y"
// The same thirteen ids as Extermination, in the same order. Secure's four ids for the second flag
// are not here but after the Charge block.
inline constexpr std::uint32_t kMpSecurePlayed = 0x5C58984Cu;  // "MpSecurePlayed_AHqNc"
// Whether a statistic is sent depends on kReported in the reporter, not on this header. Taking an
// id out of that list stops the sending and leaves the statistic itself, and its entry in kAll, as
// they are.
inline constexpr std::uint32_t kMpSecureSideFlag1Clear =
    0x4597A7C9u;  // "MpSecureSideFlag1Clear_E4ehsQ"
inline constexpr std::uint32_t kMpSecureSideFlag1Set =
    0x5754D1C5u;  // "MpSecureSideFlag1Set_1_4fPG"
inline constexpr std::uint32_t kMpSecurePairFlag1Clear =
    0xB7A381FBu;  // "MpSecurePairFlag1Clear_8dAZyC"
inline constexpr std::uint32_t kMpSecurePairFlag1Set =
    0xDD55167Fu;  // "MpSecurePairFlag1Set_2DdO5v"
// Secure's outcomes take no account of the second flag: a loss under either value of it belongs to
// the same id for a given first flag. Only Hostage splits its outcomes by both flags.
inline constexpr std::uint32_t kMpSecureLossesFlag1Clear =
    0xC8798BB5u;  // "MpSecureLossesFlag1Clear_4DltpP"
inline constexpr std::uint32_t kMpSecureLossesFlag1Set =
    0x6D855589u;  // "MpSecureLossesFlag1Set_0doGz5"
inline constexpr std::uint32_t kMpSecureDrawsFlag1Clear =
    0xF5BD7BBAu;  // "MpSecureDrawsFlag1Clear_BEmMNb"
inline constexpr std::uint32_t kMpSecureDrawsFlag1Set =
    0xD4C85F66u;  // "MpSecureDrawsFlag1Set_KLr3p"
inline constexpr std::uint32_t kMpSecureWinsFlag1Clear =
    0x2DBE5708u;  // "MpSecureWinsFlag1Clear_5ZYg9s"
inline constexpr std::uint32_t kMpSecureWinsFlag1Set =
    0x518A1DACu;  // "MpSecureWinsFlag1Set_1WQ7fz"
inline constexpr std::uint32_t kMpSecureRatioFlag1Clear =
    0x952A5B6Du;  // "MpSecureRatioFlag1Clear_8EuekX"
// The leading zero keeps the value at eight digits like the others, so that a digit lost in
// editing stands out; the number would be the same without it.
inline constexpr std::uint32_t kMpSecureRatioFlag1Set =
    0x0682C8A1u;                                                 // "MpSecureRatioFlag1Set_5JO3ci"
// With no second flag to split by, this block of thirteen is the whole of Disputed's kMp
// statistics.
inline constexpr std::uint32_t kMpDisputedPlayed = 0x49F58CD9u;  // "MpDisputedPlayed_9X1yhJ"
// Both Side halves lead to the same callback in the reporter. The name sent with the value is what
// tells the server which half has changed.
inline constexpr std::uint32_t kMpDisputedSideFlag1Clear =
    0xF05D9ADCu;  // "MpDisputedSideFlag1Clear_0PrBY3"
inline constexpr std::uint32_t kMpDisputedSideFlag1Set =
    0x31E33018u;  // "MpDisputedSideFlag1Set_0jokS8"
inline constexpr std::uint32_t kMpDisputedPairFlag1Clear =
    0x27196FE8u;  // "MpDisputedPairFlag1Clear_063NdJ"
inline constexpr std::uint32_t kMpDisputedPairFlag1Set =
    0xF352D76Cu;  // "MpDisputedPairFlag1Set_5eRFP"
inline constexpr std::uint32_t kMpDisputedLossesFlag1Clear =
    0xEAD50E94u;  // "MpDisputedLossesFlag1Clear_0MXj_B"
inline constexpr std::uint32_t kMpDisputedLossesFlag1Set =
    0x9FA9F218u;  // "MpDisputedLossesFlag1Set_0aaeee"
inline constexpr std::uint32_t kMpDisputedDrawsFlag1Clear =
    0x20CA151Bu;  // "MpDisputedDrawsFlag1Clear_7iPRXA"
inline constexpr std::uint32_t kMpDisputedDrawsFlag1Set =
    0x2C7C19B7u;  // "MpDisputedDrawsFlag1Set_1DQjwU"
inline constexpr std::uint32_t kMpDisputedWinsFlag1Clear =
    0xC61D488Bu;  // "MpDisputedWinsFlag1Clear_0aPGsl"
inline constexpr std::uint32_t kMpDisputedWinsFlag1Set =
    0xF095442Fu;  // "MpDisputedWinsFlag1Set_4jkhDE"
// As in the other blocks, the ratio is held for each half, so the two can move independently: a
// win with the first flag clear bears on this one and leaves the Set ratio alone.
inline constexpr std::uint32_t kMpDisputedRatioFlag1Clear =
    0x9E25E646u;  // "MpDisputedRatioFlag1Clear_2hMr0I"
inline constexpr std::uint32_t kMpDisputedRatioFlag1Set =
    0xA04D714Au;                                               // "MpDisputedRatioFlag1Set_6asGJH"
// Charge follows the thirteen-id pattern too. Its ids for the second flag stand further down,
// after those of Secure.
inline constexpr std::uint32_t kMpChargePlayed = 0x9D188BD5u;  // "MpChargePlayed_MnjoK"
// Charge's Side ids close the kReported list, though Hostage's block is the last one here. The
// order of that list only sets the order of subscribing, so it need not follow this header.
inline constexpr std::uint32_t kMpChargeSideFlag1Clear =
    0x16F35A04u;  // "MpChargeSideFlag1Clear_5mpnNz"
inline constexpr std::uint32_t kMpChargeSideFlag1Set = 0x90E01B48u;  // "MpChargeSideFlag1Set_ZaMUD"
inline constexpr std::uint32_t kMpChargePairFlag1Clear =
    0xB336E0B0u;  // "MpChargePairFlag1Clear_k9SL6"
inline constexpr std::uint32_t kMpChargePairFlag1Set =
    0xE83310FCu;  // "MpChargePairFlag1Set_4DlT0f"
inline constexpr std::uint32_t kMpChargeLossesFlag1Clear =
    0xED7976DCu;  // "MpChargeLossesFlag1Clear_7AcTaZ"
inline constexpr std::uint32_t kMpChargeLossesFlag1Set =
    0x9E14AB08u;  // "MpChargeLossesFlag1Set_B3d6C_"
inline constexpr std::uint32_t kMpChargeDrawsFlag1Clear =
    0x89AFB103u;  // "MpChargeDrawsFlag1Clear_7Nc95_"
inline constexpr std::uint32_t kMpChargeDrawsFlag1Set =
    0x6D231947u;  // "MpChargeDrawsFlag1Set_38SAYh"
inline constexpr std::uint32_t kMpChargeWinsFlag1Clear =
    0xB1117363u;  // "MpChargeWinsFlag1Clear_0ZK4fz"
inline constexpr std::uint32_t kMpChargeWinsFlag1Set =
    0xE6F1637Fu;  // "MpChargeWinsFlag1Set_8025HM"
// Charge has a ratio for each half here, whereas its kSk block has the single kSkChargeRatio for
// both.
inline constexpr std::uint32_t kMpChargeRatioFlag1Clear =
    0x4E7B721Eu;  // "MpChargeRatioFlag1Clear_1JGMLk"
inline constexpr std::uint32_t kMpChargeRatioFlag1Set =
    0x3DB8FB3Au;  // "MpChargeRatioFlag1Set_DL1ig"
// Secure by both flags, one id for each of the four combinations. The second flag is named first,
// so this is second flag set, first flag clear. Reading the name the other way round leads to
// kMpSecureFlag2ClearFlag1Set, a valid id for the opposite case.
inline constexpr std::uint32_t kMpSecureFlag2SetFlag1Clear =
    0x6956417Bu;  // "MpSecureFlag2SetFlag1Clear_18x5vq"
inline constexpr std::uint32_t kMpSecureFlag2SetFlag1Set =
    0xF7641E87u;  // "MpSecureFlag2SetFlag1Set_CG7E6l"
// The Clear side of the second flag comes after the Set side for Secure and Charge; the Hostage
// blocks have it the other way round.
inline constexpr std::uint32_t kMpSecureFlag2ClearFlag1Clear =
    0xDF4BE527u;  // "MpSecureFlag2ClearFlag1Clear_5xoLeQ"
inline constexpr std::uint32_t kMpSecureFlag2ClearFlag1Set =
    0xE5F1502Bu;  // "MpSecureFlag2ClearFlag1Set_3QHduN"
// The same four combinations for Charge, in Secure's order. They carry no outcome, so wins or
// losses of Charge by the second flag cannot be had from these ids.
inline constexpr std::uint32_t kMpChargeFlag2SetFlag1Clear =
    0x8B1A0A7Au;  // "MpChargeFlag2SetFlag1Clear_AEYNcC"
inline constexpr std::uint32_t kMpChargeFlag2SetFlag1Set =
    0xD95F7B2Eu;  // "MpChargeFlag2SetFlag1Set_0ss4QQ"
// Adding the two ids with the same first flag removes the second flag from the figure: 2 with it
// set and 5 with it clear make 7 with the first flag clear.
inline constexpr std::uint32_t kMpChargeFlag2ClearFlag1Clear =
    0xFBECC074u;  // "MpChargeFlag2ClearFlag1Clear_Ysqd7"
inline constexpr std::uint32_t kMpChargeFlag2ClearFlag1Set =
    0x82196070u;  // "MpChargeFlag2ClearFlag1Set_5MMxbT"
// The largest block, 23 ids: the played count, 2 Side, 2 Pair, 4 by both flags, 12 outcomes (three
// results in four combinations) and 2 ratios. Code written for the thirteen-id pattern does not
// carry over to it.
inline constexpr std::uint32_t kMpHostagePlayed = 0x3F26FFAEu;  // "MpHostagePlayed_Aldb8"
// Despite the different layout, the Side ids are split by the first flag alone as in the other
// modes, and both halves are reported to the game server.
inline constexpr std::uint32_t kMpHostageSideFlag1Clear =
    0x80E2E629u;  // "MpHostageSideFlag1Clear_NswZD"
inline constexpr std::uint32_t kMpHostageSideFlag1Set =
    0xBFD24E35u;  // "MpHostageSideFlag1Set_3iheM7"
inline constexpr std::uint32_t kMpHostagePairFlag1Clear =
    0x79982CDBu;  // "MpHostagePairFlag1Clear_4mFNQk"
inline constexpr std::uint32_t kMpHostagePairFlag1Set =
    0x2B8DADCFu;  // "MpHostagePairFlag1Set_62rqO"
// Here the Clear side of the second flag comes first, the reverse of Secure and Charge. The first
// flag still runs Clear, then Set, within each side.
inline constexpr std::uint32_t kMpHostageFlag2ClearFlag1Clear =
    0xBFA41A08u;  // "MpHostageFlag2ClearFlag1Clear_o_let"
inline constexpr std::uint32_t kMpHostageFlag2ClearFlag1Set =
    0x3B1DA2F4u;  // "MpHostageFlag2ClearFlag1Set_2bahOD"
inline constexpr std::uint32_t kMpHostageFlag2SetFlag1Clear =
    0x0FF9F161u;  // "MpHostageFlag2SetFlag1Clear_3EZNyL"
inline constexpr std::uint32_t kMpHostageFlag2SetFlag1Set =
    0x62E5235Du;  // "MpHostageFlag2SetFlag1Set_0f3fuX"
// The twelve outcomes are grouped by the second flag: losses, draws and wins with it clear, then
// the same three with it set. In this order two places on is the next outcome, and six places on
// is the same outcome under the other value of the second flag.
inline constexpr std::uint32_t kMpHostageLossesFlag2ClearFlag1Clear =
    0x17B54914u;  // "MpHostageLossesFlag2ClearFlag1Clear_3_PIpK"
inline constexpr std::uint32_t kMpHostageLossesFlag2ClearFlag1Set =
    0xCEAA1218u;  // "MpHostageLossesFlag2ClearFlag1Set_2Pdggm"
inline constexpr std::uint32_t kMpHostageDrawsFlag2ClearFlag1Clear =
    0x86E146D5u;  // "MpHostageDrawsFlag2ClearFlag1Clear_6Zt1sc"
inline constexpr std::uint32_t kMpHostageDrawsFlag2ClearFlag1Set =
    0x4AF3C301u;  // "MpHostageDrawsFlag2ClearFlag1Set_1b5gp_"
inline constexpr std::uint32_t kMpHostageWinsFlag2ClearFlag1Clear =
    0x052056C3u;  // "MpHostageWinsFlag2ClearFlag1Clear_1m5TLf"
inline constexpr std::uint32_t kMpHostageWinsFlag2ClearFlag1Set =
    0x9BA34757u;  // "MpHostageWinsFlag2ClearFlag1Set_1GWdRA"
// The second six of the twelve. Hostage losses with the first flag clear, whatever the second,
// need this id added to kMpHostageLossesFlag2ClearFlag1Clear.
inline constexpr std::uint32_t kMpHostageLossesFlag2SetFlag1Clear =
    0x4A10AABDu;  // "MpHostageLossesFlag2SetFlag1Clear_1uwMk3"
inline constexpr std::uint32_t kMpHostageLossesFlag2SetFlag1Set =
    0xF5226E91u;  // "MpHostageLossesFlag2SetFlag1Set_1mcH33"
inline constexpr std::uint32_t kMpHostageDrawsFlag2SetFlag1Clear =
    0x94BE9C16u;  // "MpHostageDrawsFlag2SetFlag1Clear_tkY5t"
inline constexpr std::uint32_t kMpHostageDrawsFlag2SetFlag1Set =
    0x21A4D332u;  // "MpHostageDrawsFlag2SetFlag1Set_DvWNjc"
inline constexpr std::uint32_t kMpHostageWinsFlag2SetFlag1Clear =
    0x3CCA93E4u;  // "MpHostageWinsFlag2SetFlag1Clear_cDyzG"
inline constexpr std::uint32_t kMpHostageWinsFlag2SetFlag1Set =
    0xD1F36058u;  // "MpHostageWinsFlag2SetFlag1Set_0aLJby"
// The ratio drops the second flag that the outcomes carry, so it corresponds to two win ids
// against two loss ids. With 2 and 4 wins and 1 and 2 losses in the same first-flag half, that is
// 6 to 3, or 2.
inline constexpr std::uint32_t kMpHostageRatioFlag1Clear =
    0x692F0F0Du;  // "MpHostageRatioFlag1Clear_31TaaL"
inline constexpr std::uint32_t kMpHostageRatioFlag1Set =
    0xB488B251u;  // "MpHostageRatioFlag1Set_1L0oNE"
// The first of the five kSk blocks. They follow the kMp ones without the played count and the Pair
// ids, which leaves five pairs, or ten ids, for this mode. None of the kSk ids is in kReported,
// not even the Side ids, so StatReportSystem_c sends nothing when they change.
inline constexpr std::uint32_t kSkExterminationSideFlag1Clear =
    0x47E9CAC7u;  // "SkExterminationSideFlag1Clear_8shEI"
inline constexpr std::uint32_t kSkExterminationSideFlag1Set =
    0xD194125Bu;  // "SkExterminationSideFlag1Set_3y9UsI"
// As the kSk blocks have no played count, the number of games with a result has to be added up
// from the outcomes, for instance 2 losses, 1 draw and 4 wins for 7 in one half.
inline constexpr std::uint32_t kSkExterminationLossesFlag1Clear =
    0x73BB1D4Fu;  // "SkExterminationLossesFlag1Clear_1SlGTL"
inline constexpr std::uint32_t kSkExterminationLossesFlag1Set =
    0x3DB6CF4Bu;  // "SkExterminationLossesFlag1Set_B3UYQV"
inline constexpr std::uint32_t kSkExterminationDrawsFlag1Clear =
    0x55DA514Cu;  // "SkExterminationDrawsFlag1Clear_o0T1l"
inline constexpr std::uint32_t kSkExterminationDrawsFlag1Set =
    0xF9474CA0u;  // "SkExterminationDrawsFlag1Set_02mdWe"
inline constexpr std::uint32_t kSkExterminationWinsFlag1Clear =
    0x25BC1A4Eu;  // "SkExterminationWinsFlag1Clear_0rsYYG"
inline constexpr std::uint32_t kSkExterminationWinsFlag1Set =
    0x837F1E6Au;  // "SkExterminationWinsFlag1Set_7ZB8Hj"
inline constexpr std::uint32_t kSkExterminationRatioFlag1Clear =
    0x6160C78Bu;  // "SkExterminationRatioFlag1Clear_3bcUcY"
inline constexpr std::uint32_t kSkExterminationRatioFlag1Set =
    0x5F7DAE37u;  // "SkExterminationRatioFlag1Set_4C8Irf"
// A slip between the kSk and kMp constants compiles and reaches a real statistic, so it shows only
// as a wrong number. Writing to kMpSecureSideFlag1Clear by mistake would also send a report to the
// game server.
inline constexpr std::uint32_t kSkSecureSideFlag1Clear =
    0x409461B7u;  // "SkSecureSideFlag1Clear_4FEwNY"
inline constexpr std::uint32_t kSkSecureSideFlag1Set =
    0xEB1CD29Bu;  // "SkSecureSideFlag1Set_1UULUJ"
inline constexpr std::uint32_t kSkSecureLossesFlag1Clear =
    0x7B6DCD3Fu;  // "SkSecureLossesFlag1Clear_2DjVzA"
inline constexpr std::uint32_t kSkSecureLossesFlag1Set =
    0x4FE8A48Bu;  // "SkSecureLossesFlag1Set_5N_tr"
inline constexpr std::uint32_t kSkSecureDrawsFlag1Clear =
    0xE069105Cu;  // "SkSecureDrawsFlag1Clear_9w9uKq"
inline constexpr std::uint32_t kSkSecureDrawsFlag1Set =
    0x274040E0u;  // "SkSecureDrawsFlag1Set_B_6Ke"
inline constexpr std::uint32_t kSkSecureWinsFlag1Clear =
    0x9EC1941Eu;  // "SkSecureWinsFlag1Clear_M8BTC"
inline constexpr std::uint32_t kSkSecureWinsFlag1Set = 0xC5741CAAu;  // "SkSecureWinsFlag1Set_kTBSc"
// The ratio is split by the first flag only, like Secure's wins and losses; the second flag's ids
// for this mode come after the Charge block and hold no ratio.
inline constexpr std::uint32_t kSkSecureRatioFlag1Clear =
    0x0258643Bu;  // "SkSecureRatioFlag1Clear_53DJa8"
inline constexpr std::uint32_t kSkSecureRatioFlag1Set =
    0x1235C077u;  // "SkSecureRatioFlag1Set_tfxqO"
// Disputed has the same ten ids as Extermination in the same order, so these two modes can share
// code that lists their constants in parallel.
inline constexpr std::uint32_t kSkDisputedSideFlag1Clear =
    0x5ED0B15Au;  // "SkDisputedSideFlag1Clear_m2Qxq"
inline constexpr std::uint32_t kSkDisputedSideFlag1Set =
    0xA31D3B3Eu;  // "SkDisputedSideFlag1Set_0vzw3n"
inline constexpr std::uint32_t kSkDisputedLossesFlag1Clear =
    0x37F726AEu;  // "SkDisputedLossesFlag1Clear_3ixwr4"
inline constexpr std::uint32_t kSkDisputedLossesFlag1Set =
    0xF35FC1BAu;  // "SkDisputedLossesFlag1Set_6aqZyE"
inline constexpr std::uint32_t kSkDisputedDrawsFlag1Clear =
    0xC0C04DFDu;  // "SkDisputedDrawsFlag1Clear_1C7EZz"
inline constexpr std::uint32_t kSkDisputedDrawsFlag1Set =
    0x5B3532C1u;  // "SkDisputedDrawsFlag1Set_MIqnl"
inline constexpr std::uint32_t kSkDisputedWinsFlag1Clear =
    0x77E465B1u;  // "SkDisputedWinsFlag1Clear_0vE1MI"
inline constexpr std::uint32_t kSkDisputedWinsFlag1Set =
    0x8A03576Du;  // "SkDisputedWinsFlag1Set_1DJcNc"
inline constexpr std::uint32_t kSkDisputedRatioFlag1Clear =
    0x2EF6E5FCu;  // "SkDisputedRatioFlag1Clear_1vxR4n"
inline constexpr std::uint32_t kSkDisputedRatioFlag1Set =
    0xBCEE23A8u;  // "SkDisputedRatioFlag1Set_5qA4tU"
// Nine ids rather than ten, because Charge's ratio is not split here.
inline constexpr std::uint32_t kSkChargeSideFlag1Clear =
    0xDF616312u;  // "SkChargeSideFlag1Clear_2N6nKl"
inline constexpr std::uint32_t kSkChargeSideFlag1Set =
    0x56BB01CEu;  // "SkChargeSideFlag1Set_1NaH8N"
inline constexpr std::uint32_t kSkChargeLossesFlag1Clear =
    0x13F9DF26u;  // "SkChargeLossesFlag1Clear_BvW0o9"
inline constexpr std::uint32_t kSkChargeLossesFlag1Set =
    0xF23B9ECAu;  // "SkChargeLossesFlag1Set_0gFKCG"
inline constexpr std::uint32_t kSkChargeDrawsFlag1Clear =
    0x453EEDD5u;  // "SkChargeDrawsFlag1Clear_2wzM5Y"
inline constexpr std::uint32_t kSkChargeDrawsFlag1Set =
    0x155BF331u;  // "SkChargeDrawsFlag1Set_V1YS4"
inline constexpr std::uint32_t kSkChargeWinsFlag1Clear =
    0xC9DCAB19u;  // "SkChargeWinsFlag1Clear_1CoRZk"
inline constexpr std::uint32_t kSkChargeWinsFlag1Set =
    0x5025485Du;                                              // "SkChargeWinsFlag1Set_42GUBW"
// One ratio for both halves, the only per-mode ratio without a first-flag half. Code that chooses
// a ratio by that flag needs a case of its own for this mode. It corresponds to the wins of both
// halves against the losses of both: 3 + 1 wins to 1 + 1 losses is 2.
inline constexpr std::uint32_t kSkChargeRatio = 0x2119E4B8u;  // "SkChargeRatio_2W1QRz"
// The same four combinations as the kMpSecure ids, in the same order, so the two groups can be
// matched place by place.
inline constexpr std::uint32_t kSkSecureFlag2SetFlag1Clear =
    0x2192FE2Du;  // "SkSecureFlag2SetFlag1Clear_DBpTei"
inline constexpr std::uint32_t kSkSecureFlag2SetFlag1Set =
    0x04D0D461u;  // "SkSecureFlag2SetFlag1Set_0iKPOd"
inline constexpr std::uint32_t kSkSecureFlag2ClearFlag1Clear =
    0x0EC83321u;  // "SkSecureFlag2ClearFlag1Clear_2n50P"
inline constexpr std::uint32_t kSkSecureFlag2ClearFlag1Set =
    0x57F9116Du;  // "SkSecureFlag2ClearFlag1Set_4F5ZU4"
// Charge's split by the second flag covers only these four ids; its losses, draws and wins above
// know the first flag alone.
inline constexpr std::uint32_t kSkChargeFlag2SetFlag1Clear =
    0x6BE3C77Cu;  // "SkChargeFlag2SetFlag1Clear_1FqnC1"
inline constexpr std::uint32_t kSkChargeFlag2SetFlag1Set =
    0x6D2B6C78u;  // "SkChargeFlag2SetFlag1Set_0sJ21Q"
inline constexpr std::uint32_t kSkChargeFlag2ClearFlag1Clear =
    0x920E5886u;  // "SkChargeFlag2ClearFlag1Clear_0LCtFP"
inline constexpr std::uint32_t kSkChargeFlag2ClearFlag1Set =
    0x6980E87Au;  // "SkChargeFlag2ClearFlag1Set_4pYPsl"
// Twenty ids: those of the kMp Hostage block without the played count and the two Pair ids. The
// rest keeps the same order as there.
inline constexpr std::uint32_t kSkHostageSideFlag1Clear =
    0x0A678D2Bu;  // "SkHostageSideFlag1Clear_6NmeuZ"
inline constexpr std::uint32_t kSkHostageSideFlag1Set =
    0xB6E945EFu;  // "SkHostageSideFlag1Set_1SqiqC"
// The second flag starts with its Clear side, as in the kMp Hostage block and unlike the Secure
// and Charge ids just above.
inline constexpr std::uint32_t kSkHostageFlag2ClearFlag1Clear =
    0xBEC0741Au;  // "SkHostageFlag2ClearFlag1Clear_6HaNd3"
inline constexpr std::uint32_t kSkHostageFlag2ClearFlag1Set =
    0x91EC8DDEu;  // "SkHostageFlag2ClearFlag1Set_0OtyM8"
inline constexpr std::uint32_t kSkHostageFlag2SetFlag1Clear =
    0x6B4CB86Bu;  // "SkHostageFlag2SetFlag1Clear_0EwexQ"
inline constexpr std::uint32_t kSkHostageFlag2SetFlag1Set =
    0xA8B8B02Fu;  // "SkHostageFlag2SetFlag1Set_4eXOo"
// Three outcomes for each combination of the two flags, twelve ids in all. The total of Hostage
// losses is therefore a sum of four: with 1, 0, 2 and 1 it is 4.
inline constexpr std::uint32_t kSkHostageLossesFlag2ClearFlag1Clear =
    0x82E6460Au;  // "SkHostageLossesFlag2ClearFlag1Clear_B8BhYl"
inline constexpr std::uint32_t kSkHostageLossesFlag2ClearFlag1Set =
    0x5993F996u;  // "SkHostageLossesFlag2ClearFlag1Set_dpXNP"
inline constexpr std::uint32_t kSkHostageDrawsFlag2ClearFlag1Clear =
    0x37729C9Bu;  // "SkHostageDrawsFlag2ClearFlag1Clear_0Z0fLN"
inline constexpr std::uint32_t kSkHostageDrawsFlag2ClearFlag1Set =
    0x3882779Fu;  // "SkHostageDrawsFlag2ClearFlag1Set_2vvBwN"
inline constexpr std::uint32_t kSkHostageWinsFlag2ClearFlag1Clear =
    0x62F33115u;  // "SkHostageWinsFlag2ClearFlag1Clear_I58Tl"
inline constexpr std::uint32_t kSkHostageWinsFlag2ClearFlag1Set =
    0xB2B8AEF1u;  // "SkHostageWinsFlag2ClearFlag1Set_42t50B"
// From here the second flag is set, and the order of outcomes starts over with the losses.
inline constexpr std::uint32_t kSkHostageLossesFlag2SetFlag1Clear =
    0x4D96633Bu;  // "SkHostageLossesFlag2SetFlag1Clear_2BIEo4"
inline constexpr std::uint32_t kSkHostageLossesFlag2SetFlag1Set =
    0x7E7A3C47u;  // "SkHostageLossesFlag2SetFlag1Set_0TOSrJ"
inline constexpr std::uint32_t kSkHostageDrawsFlag2SetFlag1Clear =
    0x333E91FCu;  // "SkHostageDrawsFlag2SetFlag1Clear_1L9meV"
inline constexpr std::uint32_t kSkHostageDrawsFlag2SetFlag1Set =
    0x1B933E60u;  // "SkHostageDrawsFlag2SetFlag1Set_8ApMrO"
inline constexpr std::uint32_t kSkHostageWinsFlag2SetFlag1Clear =
    0x0C7B9656u;  // "SkHostageWinsFlag2SetFlag1Clear_2sqJd2"
inline constexpr std::uint32_t kSkHostageWinsFlag2SetFlag1Set =
    0x44E25102u;  // "SkHostageWinsFlag2SetFlag1Set_1ymyRI"
// Unlike Charge's, this ratio is split by the first flag, though not by the second, so each half
// covers the outcomes under both values of the second flag.
inline constexpr std::uint32_t kSkHostageRatioFlag1Clear =
    0x4ADDE887u;  // "SkHostageRatioFlag1Clear_4F49nR"
inline constexpr std::uint32_t kSkHostageRatioFlag1Set =
    0xAAAB6263u;                                                 // "SkHostageRatioFlag1Set_Dl1TMF"
// Six ids for six numbered tutorials. The numbers in the names do not carry over to the values, so
// kTutorialStarted1 + 1 is not the second tutorial. Only starts are held here; there is no id for
// a tutorial's end.
inline constexpr std::uint32_t kTutorialStarted1 = 0x25624162u;  // "TutorialStarted1_0R0zFN"
inline constexpr std::uint32_t kTutorialStarted2 = 0x707D9081u;  // "TutorialStarted2_ZpPfh"
inline constexpr std::uint32_t kTutorialStarted3 = 0xE4794984u;  // "TutorialStarted3_4ktwtH"
inline constexpr std::uint32_t kTutorialStarted4 = 0x8DA5815Bu;  // "TutorialStarted4_0OoSTO"
inline constexpr std::uint32_t kTutorialStarted5 = 0x24FC0C3Eu;  // "TutorialStarted5_7tMPDZ"
inline constexpr std::uint32_t kTutorialStarted6 = 0xD67FDD0Du;  // "TutorialStarted6_ebcRv"

// The missions started, and the mission table's columns: times started,
// won, lost and quit of each campaign mission.
inline constexpr std::uint32_t kMissionsStarted = 0x2CBDD455u;  // "MissionsStarted_18ZfLd"
// The four figures of a row need not balance. A mission still being played has been started but
// not yet won, lost or quit, so 5 starts may stand beside 2 + 1 + 1 = 4 endings.
inline constexpr std::uint32_t kMissionStarted1 = 0x3986E4D3u;  // "MissionStarted1_1Xgu62"
inline constexpr std::uint32_t kMissionWon1 = 0x82489546u;  // "MissionWon1_A3W6FT"
inline constexpr std::uint32_t kMissionLost1 = 0x9011CA26u;  // "MissionLost1_A2dHU3"
inline constexpr std::uint32_t kMissionQuit1 = 0x14A79831u;  // "MissionQuit1_6vH21T"
// The ids of rows 1 and 2 differ only in their last hex digit, such as 0x82489546 and 0x82489545
// for the wins. One mistyped digit turns one mission's statistic into the other's, and the
// compiler has no way to notice.
inline constexpr std::uint32_t kMissionStarted2 = 0x3986E4D0u;  // "MissionStarted2_0Aod9R"
inline constexpr std::uint32_t kMissionWon2 = 0x82489545u;  // "MissionWon2_071VLq"
inline constexpr std::uint32_t kMissionLost2 = 0x9011CA25u;  // "MissionLost2_JkW7F"
inline constexpr std::uint32_t kMissionQuit2 = 0x14A79832u;  // "MissionQuit2_0rcu0I"
// M01 to M04 are four more rows, not another spelling of the two above: kM01Started and
// kMissionStarted1 have different ids. That makes six rows of four, 24 ids in all.
inline constexpr std::uint32_t kM01Started = 0x5D3F7B3Eu;  // "M01Started"
inline constexpr std::uint32_t kM01Won = 0xFB275E91u;  // "M01Won"
inline constexpr std::uint32_t kM01Lost = 0xCD30FADDu;  // "M01Lost"
inline constexpr std::uint32_t kM01Quit = 0x67841B2Eu;  // "M01Quit"
// The mission number has two digits in the name. A script that builds the name from a number has
// to write "M02Started", since "M2Started" hashes to another id and GetStatistic gives 0 for a
// name of no statistic.
inline constexpr std::uint32_t kM02Started = 0x1DB6EDBFu;  // "M02Started"
inline constexpr std::uint32_t kM02Won = 0xD60401A0u;  // "M02Won"
inline constexpr std::uint32_t kM02Lost = 0xE0A69DD2u;  // "M02Lost"
inline constexpr std::uint32_t kM02Quit = 0xF96AFBE5u;  // "M02Quit"
// The rows are laid out alike but their ids have no common step, so a mission's four ids have to
// be listed in a table and not reached by adding to those of the row before.
inline constexpr std::uint32_t kM03Started = 0xD9D232E8u;  // "M03Started"
inline constexpr std::uint32_t kM03Won = 0x228C0ED7u;  // "M03Won"
inline constexpr std::uint32_t kM03Lost = 0xA0CB6B3Bu;  // "M03Lost"
inline constexpr std::uint32_t kM03Quit = 0x3982A514u;  // "M03Quit"
inline constexpr std::uint32_t kM04Started = 0xCA022CB9u;  // "M04Started"
inline constexpr std::uint32_t kM04Won = 0x6313A8BEu;  // "M04Won"
inline constexpr std::uint32_t kM04Lost = 0x53B7E6C0u;  // "M04Lost"
inline constexpr std::uint32_t kM04Quit = 0xBD4DF583u;  // "M04Quit"
// The campaign's completion in percent, set as the player goes on after a
// mission; the credits opened from the campaign hub.
inline constexpr std::uint32_t kCampaignCompletion = 0x0723D620u;  // "CampaignCompletion_ADo3nW"
// This and kCampaignCompletion have no mission in their names and are no part of a row, so code
// that walks the mission table in fours has to stop before them.
inline constexpr std::uint32_t kCreditsFromHub = 0xF5369EF0u;  // "CreditsFromHub_VAui"

// Statistics the game server is told of that nothing here changes.
inline constexpr std::uint32_t kReportedStatistic1 = 0xFD0ECF6Cu;  // "ReportedStatistic1_06ryxs"
// These seven lead both kReported and kAll. The reporter treats them like the Side ids: it sends
// the name and value on a change and needs to know nothing else about them.
inline constexpr std::uint32_t kReportedStatistic2 = 0x3D9C23CDu;  // "ReportedStatistic2_zGHna"
inline constexpr std::uint32_t kReportedStatistic3 = 0x279A4CFBu;  // "ReportedStatistic3_syJWL"
inline constexpr std::uint32_t kReportedStatistic4 = 0xEE61FB12u;  // "ReportedStatistic4_1osLvP"
inline constexpr std::uint32_t kReportedStatistic5 = 0x7E32BDB5u;  // "ReportedStatistic5_vz0mH"
inline constexpr std::uint32_t kReportedStatistic6 = 0xD82AE7ECu;  // "ReportedStatistic6_5WzGYE"
inline constexpr std::uint32_t kReportedStatistic7 = 0x5554898Eu;  // "ReportedStatistic7_1f_AdK"

// The player's time on the game server and the record it keeps of the player.
inline constexpr std::uint32_t kLogins = 0xFFDD24E5u;              // "Logins_YG4r9"
// The statistics of this group are not in kReported, so values that come from the server's record
// are not sent back to it by the reporter.
inline constexpr std::uint32_t kOnlineSessions = 0xDFDB38A4u;      // "OnlineSessions_O9f3U"
inline constexpr std::uint32_t kTimeOnline = 0xC459C539u;          // "TimeOnline_8Uzabk"
inline constexpr std::uint32_t kAverageTimeOnline = 0x40CD559Cu;   // "AverageTimeOnline_1mcLbZ"
inline constexpr std::uint32_t kOnlineLevel = 0xFE7932ACu;         // "OnlineLevel_6eplF0"
inline constexpr std::uint32_t kOnlineRating = 0xDD08EC7Du;        // "OnlineRating_1W8pP7"
// Held next to kOnlineRating under an id of its own, so both have to be written when both are to
// be current.
inline constexpr std::uint32_t kOnlineRatingChange = 0x8579B6F8u;  // "OnlineRatingChange_KpJoF"
inline constexpr std::uint32_t kOnlineRank = 0xF63E7CD9u;          // "OnlineRank_0TkIYk"
inline constexpr std::uint32_t kOnlineGamesPlayed = 0xDE8341B3u;   // "OnlineGamesPlayed_85jgJz"
// The kill statistics: kills (then losses) in total and by unit kind 1 to
// 7 (6 and 7 the campaign's special units, counted in campaign missions
// only), in every mode, campaign missions, skirmishes and online matches;
// the online totals and the online kills of kind 1 are reported ones above.
inline constexpr std::uint32_t kKillsTotal = 0x36D6EA23u;  // "KillsTotal_0wNiuE"
// A kill bears on several ids at once. One of kind 3 in a skirmish concerns kKillsTotal,
// kKillsSkirmish, kKillsKind3 and kKillsKind3Skirmish; leaving one of them out would make the
// totals disagree with the kinds.
inline constexpr std::uint32_t kKillsCampaign = 0xCFDA7678u;  // "KillsCampaign_zKyvw"
inline constexpr std::uint32_t kKillsSkirmish = 0xF973343Au;  // "KillsSkirmish_3kv1JF"
// Kind 1 has three ids here where kinds 2 to 5 have four, its online kills being a reported
// statistic. A table by kind and mode has to take that entry from the reported ids.
inline constexpr std::uint32_t kKillsKind1 = 0xF491E47Cu;  // "KillsKind1_1EN4n"
inline constexpr std::uint32_t kKillsKind1Campaign = 0x71078027u;  // "KillsKind1Campaign_1qLyJF"
inline constexpr std::uint32_t kKillsKind1Skirmish = 0x8A1A1375u;  // "KillsKind1Skirmish_A7NgXj"
// The ids of kinds 2 to 7 differ only in the last byte. FNV-1 multiplies first and then XORs in
// the character, so a change in the final character alone reaches only the lowest byte: '2' and
// '3' differ by 1, as 0x94 and 0x95 do, and '2' and '4' by 6, as 0x94 and 0x92 do.
inline constexpr std::uint32_t kKillsKind2 = 0x9298C294u;  // "KillsKind2"
// Once more text follows the digit, the later multiplications spread the difference over the whole
// value, so the campaign ids of kinds 2 and 3 look nothing alike.
inline constexpr std::uint32_t kKillsKind2Campaign = 0x6167180Au;  // "KillsKind2Campaign"
inline constexpr std::uint32_t kKillsKind2Skirmish = 0x99F3E3FCu;  // "KillsKind2Skirmish"
// The online kills of kinds 2 to 5 are not in kReported, unlike those of kind 1, so a change to
// them is not sent by the reporter.
inline constexpr std::uint32_t kKillsKind2Online = 0xEB3233FDu;  // "KillsKind2Online"
inline constexpr std::uint32_t kKillsKind3 = 0x9298C295u;  // "KillsKind3"
inline constexpr std::uint32_t kKillsKind3Campaign = 0xBE08104Bu;  // "KillsKind3Campaign"
inline constexpr std::uint32_t kKillsKind3Skirmish = 0x4D2B632Du;  // "KillsKind3Skirmish"
inline constexpr std::uint32_t kKillsKind3Online = 0x15BF5D58u;  // "KillsKind3Online"
inline constexpr std::uint32_t kKillsKind4 = 0x9298C292u;  // "KillsKind4"
inline constexpr std::uint32_t kKillsKind4Campaign = 0xF8135174u;  // "KillsKind4Campaign"
inline constexpr std::uint32_t kKillsKind4Skirmish = 0x55A76C5Au;  // "KillsKind4Skirmish"
inline constexpr std::uint32_t kKillsKind4Online = 0x1F4182DFu;  // "KillsKind4Online"
inline constexpr std::uint32_t kKillsKind5 = 0x9298C293u;  // "KillsKind5"
inline constexpr std::uint32_t kKillsKind5Campaign = 0x37BC0FB5u;  // "KillsKind5Campaign"
inline constexpr std::uint32_t kKillsKind5Skirmish = 0xA2B4BC13u;  // "KillsKind5Skirmish"
inline constexpr std::uint32_t kKillsKind5Online = 0x2C414642u;  // "KillsKind5Online"
// Kinds 6 and 7 have two ids each, in total and in campaign missions. As they are counted in
// campaign missions only, both ids of a kind stand for the same kills, and there is no skirmish or
// online id to look up.
inline constexpr std::uint32_t kKillsKind6 = 0x9298C290u;  // "KillsKind6"
inline constexpr std::uint32_t kKillsKind6Campaign = 0xC037879Eu;  // "KillsKind6Campaign"
inline constexpr std::uint32_t kKillsKind7 = 0x9298C291u;  // "KillsKind7"
inline constexpr std::uint32_t kKillsKind7Campaign = 0x5663173Fu;  // "KillsKind7Campaign"
// Units lost, in the order of the kills above. kLosses near the top is the counterpart of kWins
// and has nothing to do with these. As with the kills, the online total is among the reported
// statistics.
inline constexpr std::uint32_t kLossesTotal = 0xD096D83Au;  // "LossesTotal_Qlnem"
inline constexpr std::uint32_t kLossesCampaign = 0x063A1B01u;  // "LossesCampaign_A3k6qT"
inline constexpr std::uint32_t kLossesSkirmish = 0xB5710A47u;  // "LossesSkirmish_2tB1An"
// Here kind 1 joins the run of near-identical ids: 0x67 and 0x64 in the last byte differ by 3,
// just as the characters '1' and '2' do. Such ids are easily mistaken for one another when read in
// a log or a debugger.
inline constexpr std::uint32_t kLossesKind1 = 0xD2C76467u;  // "LossesKind1"
inline constexpr std::uint32_t kLossesKind1Campaign = 0xF882AE21u;  // "LossesKind1Campaign"
inline constexpr std::uint32_t kLossesKind1Skirmish = 0xB2F7289Fu;  // "LossesKind1Skirmish"
// Kind 1 has an online id for losses though not for kills. The losses thus take 27 ids and the
// kills 26, and the two groups cannot be walked side by side by position.
inline constexpr std::uint32_t kLossesKind1Online = 0x04DEB64Eu;  // "LossesKind1Online"
inline constexpr std::uint32_t kLossesKind2 = 0xD2C76464u;  // "LossesKind2"
inline constexpr std::uint32_t kLossesKind2Campaign = 0x5BD92B7Au;  // "LossesKind2Campaign"
inline constexpr std::uint32_t kLossesKind2Skirmish = 0xD3827B6Cu;  // "LossesKind2Skirmish"
inline constexpr std::uint32_t kLossesKind2Online = 0x608AD00Du;  // "LossesKind2Online"
inline constexpr std::uint32_t kLossesKind3 = 0xD2C76465u;  // "LossesKind3"
inline constexpr std::uint32_t kLossesKind3Campaign = 0x9A795ABBu;  // "LossesKind3Campaign"
inline constexpr std::uint32_t kLossesKind3Skirmish = 0xA4107F1Du;  // "LossesKind3Skirmish"
inline constexpr std::uint32_t kLossesKind3Online = 0x394D8AA8u;  // "LossesKind3Online"
inline constexpr std::uint32_t kLossesKind4 = 0xD2C76462u;  // "LossesKind4"
inline constexpr std::uint32_t kLossesKind4Campaign = 0x96BDE164u;  // "LossesKind4Campaign"
inline constexpr std::uint32_t kLossesKind4Skirmish = 0x41D535CAu;  // "LossesKind4Skirmish"
inline constexpr std::uint32_t kLossesKind4Online = 0x3D82362Fu;  // "LossesKind4Online"
// The last kind with ids for skirmishes and online matches. A loop over the kinds in those modes
// has to end at 5, while one over campaign missions goes on to 7.
inline constexpr std::uint32_t kLossesKind5 = 0xD2C76463u;  // "LossesKind5"
inline constexpr std::uint32_t kLossesKind5Campaign = 0xD3E27E25u;  // "LossesKind5Campaign"
inline constexpr std::uint32_t kLossesKind5Skirmish = 0x29C1DB83u;  // "LossesKind5Skirmish"
inline constexpr std::uint32_t kLossesKind5Online = 0x10368CD2u;  // "LossesKind5Online"
// Losses of kinds 6 and 7 have the same two ids per kind as their kills, with nothing for
// skirmishes or online matches.
inline constexpr std::uint32_t kLossesKind6 = 0xD2C76460u;  // "LossesKind6"
inline constexpr std::uint32_t kLossesKind6Campaign = 0xD914084Eu;  // "LossesKind6Campaign"
inline constexpr std::uint32_t kLossesKind7 = 0xD2C76461u;  // "LossesKind7"
inline constexpr std::uint32_t kLossesKind7Campaign = 0x9F03A96Fu;  // "LossesKind7Campaign"
// One value over all kinds, as kFavouriteMode is one over all modes. An id added to this header
// has to be entered in kAll by hand too: nothing builds that table from the declarations, so one
// left out is simply not checked against the statistics file.
inline constexpr std::uint32_t kFavouriteKind = 0x6154D64Cu;  // "FavouriteKind_0ZKFfH"
// Kills watched through the kill camera (counted when it is left).
inline constexpr std::uint32_t kKillCamerasWatched = 0x6E1B12B7u;  // "KillCamerasWatched"

// Every id above, for the check that the statistics file defines them.
inline constexpr std::uint32_t kAll[] = {
    kReportedStatistic1,
    kReportedStatistic2,
    kReportedStatistic3,
    kReportedStatistic4,
    kReportedStatistic5,
    kReportedStatistic6,
    kReportedStatistic7,
    kMatchesCreated,
    kMatchesCreatedFlagSet,
    kMatchesCreatedFlagClear,
    kCreatedExterminationFlagSet,
    kCreatedExterminationFlagClear,
    kCreatedSecureFlagSet,
    kCreatedSecureFlagClear,
    kCreatedDisputedFlagSet,
    kCreatedDisputedFlagClear,
    kCreatedHostageFlagSet,
    kCreatedHostageFlagClear,
    kCreatedChargeFlagSet,
    kCreatedChargeFlagClear,
    kSurvivingUnits,
    kSurvivorsClass2,
    kSurvivorsClass3,
    kSurvivorsClass4,
    kSurvivorsClass5,
    kSurvivorsClass6,
    kWinsWithoutLoss,
    kWins,
    kWinScoreSum,
    kWinScoreAverage,
    kLosses,
    kLossScoreSum,
    kLossScoreAverage,
    kSkirmishesPlayed,
    kSkirmishLosses,
    kSkirmishDraws,
    kSkirmishWins,
    kSkirmishWinLossRatio,
    kMenuSkirmishesPlayed,
    kMenuSkirmishWins,
    kMultiplayerPlayed,
    kMultiplayerPlayedFlagSet,
    kMultiplayerPlayedFlagClear,
    kMultiplayerLosses,
    kMultiplayerDraws,
    kMultiplayerWins,
    kMultiplayerWinLossRatio,
    kMultiplayerUnharmedWins,
    kMultiplayerResults,
    kFavouriteMode,
    kMpExterminationPlayed,
    kMpExterminationSideFlag1Clear,
    kMpExterminationSideFlag1Set,
    kMpExterminationPairFlag1Clear,
    kMpExterminationPairFlag1Set,
    kMpExterminationLossesFlag1Clear,
    kMpExterminationLossesFlag1Set,
    kMpExterminationDrawsFlag1Clear,
    kMpExterminationDrawsFlag1Set,
    kMpExterminationWinsFlag1Clear,
    kMpExterminationWinsFlag1Set,
    kMpExterminationRatioFlag1Clear,
    kMpExterminationRatioFlag1Set,
    kMpSecurePlayed,
    kMpSecureSideFlag1Clear,
    kMpSecureSideFlag1Set,
    kMpSecurePairFlag1Clear,
    kMpSecurePairFlag1Set,
    kMpSecureLossesFlag1Clear,
    kMpSecureLossesFlag1Set,
    kMpSecureDrawsFlag1Clear,
    kMpSecureDrawsFlag1Set,
    kMpSecureWinsFlag1Clear,
    kMpSecureWinsFlag1Set,
    kMpSecureRatioFlag1Clear,
    kMpSecureRatioFlag1Set,
    kMpDisputedPlayed,
    kMpDisputedSideFlag1Clear,
    kMpDisputedSideFlag1Set,
    kMpDisputedPairFlag1Clear,
    kMpDisputedPairFlag1Set,
    kMpDisputedLossesFlag1Clear,
    kMpDisputedLossesFlag1Set,
    kMpDisputedDrawsFlag1Clear,
    kMpDisputedDrawsFlag1Set,
    kMpDisputedWinsFlag1Clear,
    kMpDisputedWinsFlag1Set,
    kMpDisputedRatioFlag1Clear,
    kMpDisputedRatioFlag1Set,
    kMpChargePlayed,
    kMpChargeSideFlag1Clear,
    kMpChargeSideFlag1Set,
    kMpChargePairFlag1Clear,
    kMpChargePairFlag1Set,
    kMpChargeLossesFlag1Clear,
    kMpChargeLossesFlag1Set,
    kMpChargeDrawsFlag1Clear,
    kMpChargeDrawsFlag1Set,
    kMpChargeWinsFlag1Clear,
    kMpChargeWinsFlag1Set,
    kMpChargeRatioFlag1Clear,
    kMpChargeRatioFlag1Set,
    kMpSecureFlag2SetFlag1Clear,
    kMpSecureFlag2SetFlag1Set,
    kMpSecureFlag2ClearFlag1Clear,
    kMpSecureFlag2ClearFlag1Set,
    kMpChargeFlag2SetFlag1Clear,
    kMpChargeFlag2SetFlag1Set,
    kMpChargeFlag2ClearFlag1Clear,
    kMpChargeFlag2ClearFlag1Set,
    kMpHostagePlayed,
    kMpHostageSideFlag1Clear,
    kMpHostageSideFlag1Set,
    kMpHostagePairFlag1Clear,
    kMpHostagePairFlag1Set,
    kMpHostageFlag2ClearFlag1Clear,
    kMpHostageFlag2ClearFlag1Set,
    kMpHostageFlag2SetFlag1Clear,
    kMpHostageFlag2SetFlag1Set,
    kMpHostageLossesFlag2ClearFlag1Clear,
    kMpHostageLossesFlag2ClearFlag1Set,
    kMpHostageDrawsFlag2ClearFlag1Clear,
    kMpHostageDrawsFlag2ClearFlag1Set,
    kMpHostageWinsFlag2ClearFlag1Clear,
    kMpHostageWinsFlag2ClearFlag1Set,
    kMpHostageLossesFlag2SetFlag1Clear,
    kMpHostageLossesFlag2SetFlag1Set,
    kMpHostageDrawsFlag2SetFlag1Clear,
    kMpHostageDrawsFlag2SetFlag1Set,
    kMpHostageWinsFlag2SetFlag1Clear,
    kMpHostageWinsFlag2SetFlag1Set,
    kMpHostageRatioFlag1Clear,
    kMpHostageRatioFlag1Set,
    kSkExterminationSideFlag1Clear,
    kSkExterminationSideFlag1Set,
    kSkExterminationLossesFlag1Clear,
    kSkExterminationLossesFlag1Set,
    kSkExterminationDrawsFlag1Clear,
    kSkExterminationDrawsFlag1Set,
    kSkExterminationWinsFlag1Clear,
    kSkExterminationWinsFlag1Set,
    kSkExterminationRatioFlag1Clear,
    kSkExterminationRatioFlag1Set,
    kSkSecureSideFlag1Clear,
    kSkSecureSideFlag1Set,
    kSkSecureLossesFlag1Clear,
    kSkSecureLossesFlag1Set,
    kSkSecureDrawsFlag1Clear,
    kSkSecureDrawsFlag1Set,
    kSkSecureWinsFlag1Clear,
    kSkSecureWinsFlag1Set,
    kSkSecureRatioFlag1Clear,
    kSkSecureRatioFlag1Set,
    kSkDisputedSideFlag1Clear,
    kSkDisputedSideFlag1Set,
    kSkDisputedLossesFlag1Clear,
    kSkDisputedLossesFlag1Set,
    kSkDisputedDrawsFlag1Clear,
    kSkDisputedDrawsFlag1Set,
    kSkDisputedWinsFlag1Clear,
    kSkDisputedWinsFlag1Set,
    kSkDisputedRatioFlag1Clear,
    kSkDisputedRatioFlag1Set,
    kSkChargeSideFlag1Clear,
    kSkChargeSideFlag1Set,
    kSkChargeLossesFlag1Clear,
    kSkChargeLossesFlag1Set,
    kSkChargeDrawsFlag1Clear,
    kSkChargeDrawsFlag1Set,
    kSkChargeWinsFlag1Clear,
    kSkChargeWinsFlag1Set,
    kSkChargeRatio,
    kSkSecureFlag2SetFlag1Clear,
    kSkSecureFlag2SetFlag1Set,
    kSkSecureFlag2ClearFlag1Clear,
    kSkSecureFlag2ClearFlag1Set,
    kSkChargeFlag2SetFlag1Clear,
    kSkChargeFlag2SetFlag1Set,
    kSkChargeFlag2ClearFlag1Clear,
    kSkChargeFlag2ClearFlag1Set,
    kSkHostageSideFlag1Clear,
    kSkHostageSideFlag1Set,
    kSkHostageFlag2ClearFlag1Clear,
    kSkHostageFlag2ClearFlag1Set,
    kSkHostageFlag2SetFlag1Clear,
    kSkHostageFlag2SetFlag1Set,
    kSkHostageLossesFlag2ClearFlag1Clear,
    kSkHostageLossesFlag2ClearFlag1Set,
    kSkHostageDrawsFlag2ClearFlag1Clear,
    kSkHostageDrawsFlag2ClearFlag1Set,
    kSkHostageWinsFlag2ClearFlag1Clear,
    kSkHostageWinsFlag2ClearFlag1Set,
    kSkHostageLossesFlag2SetFlag1Clear,
    kSkHostageLossesFlag2SetFlag1Set,
    kSkHostageDrawsFlag2SetFlag1Clear,
    kSkHostageDrawsFlag2SetFlag1Set,
    kSkHostageWinsFlag2SetFlag1Clear,
    kSkHostageWinsFlag2SetFlag1Set,
    kSkHostageRatioFlag1Clear,
    kSkHostageRatioFlag1Set,
    kTutorialStarted1,
    kTutorialStarted2,
    kTutorialStarted3,
    kTutorialStarted4,
    kTutorialStarted5,
    kTutorialStarted6,
    kLogins,
    kOnlineSessions,
    kTimeOnline,
    kAverageTimeOnline,
    kOnlineLevel,
    kOnlineRating,
    kOnlineRatingChange,
    kOnlineRank,
    kOnlineGamesPlayed,
    kMissionsStarted,
    kMissionStarted1,
    kMissionWon1,
    kMissionLost1,
    kMissionQuit1,
    kMissionStarted2,
    kMissionWon2,
    kMissionLost2,
    kMissionQuit2,
    kM01Started,
    kM01Won,
    kM01Lost,
    kM01Quit,
    kM02Started,
    kM02Won,
    kM02Lost,
    kM02Quit,
    kM03Started,
    kM03Won,
    kM03Lost,
    kM03Quit,
    kM04Started,
    kM04Won,
    kM04Lost,
    kM04Quit,
    kCampaignCompletion,
    kCreditsFromHub,
    kKillsTotal,
    kKillsCampaign,
    kKillsSkirmish,
    kKillsKind1,
    kKillsKind1Campaign,
    kKillsKind1Skirmish,
    kKillsKind2,
    kKillsKind2Campaign,
    kKillsKind2Skirmish,
    kKillsKind2Online,
    kKillsKind3,
    kKillsKind3Campaign,
    kKillsKind3Skirmish,
    kKillsKind3Online,
    kKillsKind4,
    kKillsKind4Campaign,
    kKillsKind4Skirmish,
    kKillsKind4Online,
    kKillsKind5,
    kKillsKind5Campaign,
    kKillsKind5Skirmish,
    kKillsKind5Online,
    kKillsKind6,
    kKillsKind6Campaign,
    kKillsKind7,
    kKillsKind7Campaign,
    kLossesTotal,
    kLossesCampaign,
    kLossesSkirmish,
    kLossesKind1,
    kLossesKind1Campaign,
    kLossesKind1Skirmish,
    kLossesKind1Online,
    kLossesKind2,
    kLossesKind2Campaign,
    kLossesKind2Skirmish,
    kLossesKind2Online,
    kLossesKind3,
    kLossesKind3Campaign,
    kLossesKind3Skirmish,
    kLossesKind3Online,
    kLossesKind4,
    kLossesKind4Campaign,
    kLossesKind4Skirmish,
    kLossesKind4Online,
    kLossesKind5,
    kLossesKind5Campaign,
    kLossesKind5Skirmish,
    kLossesKind5Online,
    kLossesKind6,
    kLossesKind6Campaign,
    kLossesKind7,
    kLossesKind7Campaign,
    kFavouriteKind,
    kKillCamerasWatched,
};

}  // namespace statid
