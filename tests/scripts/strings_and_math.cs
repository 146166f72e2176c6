// String and math built-ins.

assertEq(strlen(""), "0");
assertEq(strlen("hello"), "5");
assertEq(getSubStr("hello world", 6, 5), "world");
assertEq(getSubStr("hello", 3, 100), "lo");
assertEq(getSubStr("hello", 9, 2), "");
assertEq(getSubStr("hello", -1, 2), "");
assertEq(strstr("hello", "ll"), "2");
assertEq(strstr("hello", "z"), "-1");
assertEq(strpos("a,b,c", ","), "1");
assertEq(strpos("a,b,c", ",", 2), "3");
assertEq(strpos("a,b,c", ",", 99), "-1");
assertEq(strreplace("a-b-c", "-", "+-"), "a+-b+-c");
assertEq(strreplace("abc", "", "x"), "abc");
assertEq(strlwr("MiXeD"), "mixed");
assertEq(strupr("MiXeD"), "MIXED");
assertEq(trim("  \t pad \n"), "pad");
assertEq(strcmp("a", "b"), "-1");
assertEq(strcmp("b", "a"), "1");
assertEq(strcmp("a", "a"), "0");
assertEq(strcmp("a", "A") != 0, "1");
assertEq(stricmp("abc", "ABC"), "0");

// Words are separated by single spaces, tabs or newlines.
%w = "alpha beta\tgamma\ndelta";
assertEq(getWordCount(%w), "4");
assertEq(getWordCount(""), "0");
assertEq(getWordCount("a  b"), "3");
assertEq(getWord(%w, 0), "alpha");
assertEq(getWord(%w, 2), "gamma");
assertEq(getWord(%w, 9), "");
assertEq(getWords("a b c d", 1, 2), "b c");
assertEq(getWords("a b c d", 2), "c d");
assertEq(setWord("a b c", 1, "X"), "a X c");
assertEq(setWord("a b", 3, "X"), "a b  X");
assertEq(removeWord("a b c", 1), "a c");
assertEq(removeWord("a b c", 2), "a b");
assertEq(removeWord("a b c", 0), "b c");
assertEq(firstWord("one two three"), "one");
assertEq(restWords("one two three"), "two three");
assertEq(restWords("one"), "");
assertEq(getField("a b\tc d\te", 1), "c d");
assertEq(getFieldCount("a b\tc d\te"), "3");

// Math.
assertEq(mFloor(2.7), "2");
assertEq(mFloor(-2.2), "-3");
assertEq(mCeil(2.1), "3");
assertEq(mAbs(-4.5), "4.5");
assertEq(mSqrt(16), "4");
assertEq(mPow(2, 10), "1024");
assertEq(mSin(0), "0");
assertEq(mCos(0), "1");
assertEq(mATan(0, 1), "0");
assertEq(mFloor(mATan(1, 0) * 1000), "1570");
assertEq(mClamp(5, 0, 3), "3");
assertEq(mClamp(-1, 0, 3), "0");
assertEq(mClamp(2, 0, 3), "2");

// Building and splitting a long text.
%text = "";
for (%i = 0; %i < 1000; %i++) %text = %text @ "w" @ %i @ " ";
assertEq(strlen(%text), 10 + 90 * 2 + 900 * 3 + 1000 * 2);
assertEq(getWordCount(%text), "1000");
assertEq(getWord(%text, 999), "w999");
%copy = %text;
%text = %text @ "end";
assertEq(getWord(%copy, 1000), "");
assertEq(getWord(%text, 1000), "end");

// echo, warn and error print nothing unless the log is on.
echo("quiet", 1);
warn("quiet");
error("quiet");
