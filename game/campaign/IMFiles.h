// The files of the in-game message sequences: a mission's collection
// ("<imFolder>/ims_<mission>.xml") and its intro, outro and chat texts, read
// per language through the localisation ("intros/Intro<mission>.txt",
// "outros/Outro<mission>.txt", "chats/CharChat<mission>_<n>.txt").
#pragma once

#include <string>

class IMCollection;
class IMSequence;

// A registered collection, or null when the file cannot be read or has no
// root element. Each child of the root is a sequence, each grandchild a
// message, whatever their element names.
IMCollection* loadIMCollection(const char* imFolder, const char* missionId);
// The same over a file's text; the name is only used in the log.
IMCollection* parseIMCollection(const char* text, const char* fileName);

// A registered sequence, or null when the file is missing or holds no
// message.
IMSequence* loadIntroSequence(const char* missionId);
IMSequence* loadOutroSequence(const char* missionId);
IMSequence* loadChatSequence(const char* missionId, int chat);
bool outroExists(const char* missionId);

// A sequence from a text's lines: each trimmed, empty ones and a leading
// UTF-8 byte-order sign skipped; "[name]" makes name the speaker of the
// lines after it, any other line is a message of the current speaker. Null
// when no line is a message.
IMSequence* readTextSequence(const std::string& text);

// Splits "[tag]  body": the tag is between the first "[" and the first "]"
// after it, the body starts at the first character after the "]" that is
// not a space. False when there is no "[", no "]" after it, or nothing but
// spaces after the "]".
bool splitBracketedTag(const std::string& text, std::string& tag, std::string& rest);
