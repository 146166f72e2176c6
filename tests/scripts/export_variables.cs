// export writes matching global variables as a script and a fresh cache for it.

$Pref::Video::width = 1024;
$Pref::Video::name = "Main \"window\"\n";
$Pref::Audio::volume = 0.5;
$Other = "not exported";
export("$Pref::Video::*", "prefs/video.cs", false);
assertTrue(fileExists("prefs/video.cs"));
assertTrue(fileExists("dso/prefs/video.cs.dsowin"));
%text = readTestFile("prefs/video.cs");
assertEq(getWordCount(%text) > 0, "1");
assertEq(strpos(%text, "$Pref::Video::name"), "0");  // sorted by name
assertTrue(strpos(%text, "$Pref::Video::width") > 0);
assertEq(strpos(%text, "Other"), "-1");

$Pref::Video::width = 1;
$Pref::Video::name = "";
assertTrue(exec("prefs/video.cs"));
assertEq($Pref::Video::width, "1024");
assertEq($Pref::Video::name, "Main \"window\"\n");

// Appending keeps what is there.
export("$Pref::Audio::*", "prefs/video.cs", true);
%text = readTestFile("prefs/video.cs");
assertTrue(strpos(%text, "$Pref::Video::width") >= 0);
assertTrue(strpos(%text, "$Pref::Audio::volume") > 0);

// A pattern that matches nothing leaves an existing file untouched.
writeTestFile("prefs/keep.cs", "$kept = 1;");
export("$NoSuchVariable*", "prefs/keep.cs", false);
assertEq(readTestFile("prefs/keep.cs"), "$kept = 1;");

// A value longer than any line buffer is exported whole and reads back the same.
%long = "";
for (%i = 0; %i < 300; %i++)
   %long = %long @ "0123456789";
$Pref::Long::text = %long;
$Pref::Long::after = 7;
export("$Pref::Long::*", "prefs/long.cs", false);
$Pref::Long::text = "";
$Pref::Long::after = 0;
assertTrue(exec("prefs/long.cs"));
assertEq(strlen($Pref::Long::text), "3000");
assertEq($Pref::Long::text, %long);
assertEq($Pref::Long::after, "7");
