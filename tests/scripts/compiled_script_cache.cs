// exec and compile with the compiled-script cache under "dso/".

// exec compiles the source, writes its cache and runs it.
writeTestFile("scripts/a.cs", "$a = 1; function fromA() { return \"A\"; }");
assertTrue(exec("scripts/a.cs"));
assertEq($a, "1");
assertEq(fromA(), "A");
assertTrue(fileExists("dso/scripts/a.cs.dsowin"));

// A cache newer than its source is loaded (the source's new text is not read).
writeTestFile("scripts/a.cs", "$a = 2;");
setFileAge("scripts/a.cs", -100);
assertTrue(exec("scripts/a.cs"));
assertEq($a, "1");

// A cache of the same time as its source is loaded too.
setFileAge("scripts/a.cs", -50);
setFileAge("dso/scripts/a.cs.dsowin", -50);
assertTrue(exec("scripts/a.cs"));
assertEq($a, "1");

// An older cache is rebuilt from the source.
setFileAge("dso/scripts/a.cs.dsowin", -200);
assertTrue(exec("scripts/a.cs"));
assertEq($a, "2");
setFileAge("scripts/a.cs", -100);
writeTestFile("scripts/a.cs", "$a = 3;");
setFileAge("scripts/a.cs", -1000);
assertTrue(exec("scripts/a.cs"));
assertEq($a, "2");  // the rebuilt cache is newer than the source now

// A cache with no source next to it runs alone.
writeTestFile("b.cs", "$b = \"from cache\";");
assertTrue(compile("b.cs"));
deleteTestFile("b.cs");
assertTrue(exec("b.cs"));
assertEq($b, "from cache");

// A cache written in the other byte order is read byte-swapped.
writeTestFile("c.cs", "$c = 0x1234 + 1.5; function swapped(%x) { return %x @ \"!\"; }");
assertTrue(writeSwappedCache("c.cs"));
setFileAge("c.cs", -100);
assertTrue(exec("c.cs"));
assertEq($c, "4661.5");
assertEq(swapped("ok"), "ok!");

// A cache of another version is ignored: the source is compiled again, which overwrites it.
writeTestFile("d.cs", "$d = \"source\";");
assertTrue(compile("d.cs"));
writeTestFile("d.cs", "$d = \"new source\";");
setFileAge("d.cs", -100);
setCacheVersion("dso/d.cs.dsowin", 36);
assertTrue(exec("d.cs"));
assertEq($d, "new source");
$d = "";
setFileAge("d.cs", -200);
assertTrue(exec("d.cs"));  // the rewritten cache has the right version again
assertEq($d, "new source");

// A version mismatch without a source: nothing runs.
writeTestFile("e.cs", "$e = 1;");
assertTrue(compile("e.cs"));
deleteTestFile("e.cs");
setCacheVersion("dso/e.cs.dsowin", 99);
assertFalse(exec("e.cs"));
assertEq($e, "");

// A cache whose content was damaged is rebuilt from its source, here the first opcode
// (after the 8-byte header, the format word, the checksum and the code count).
writeTestFile("g.cs", "$g = \"cached\";");
assertTrue(compile("g.cs"));
writeTestFile("g.cs", "$g = \"rebuilt\";");
setFileAge("g.cs", -100);
flipFileBit("dso/g.cs.dsowin", 48);
assertTrue(exec("g.cs"));
assertEq($g, "rebuilt");
$g = "";
setFileAge("g.cs", -200);
assertTrue(exec("g.cs"));  // the rebuilt cache is whole again
assertEq($g, "rebuilt");

// A damaged cache without a source is refused.
writeTestFile("h.cs", "$h = 1;");
assertTrue(compile("h.cs"));
deleteTestFile("h.cs");
flipFileBit("dso/h.cs.dsowin", 60);
assertFalse(exec("h.cs"));
assertEq($h, "");

// ".mis" files and $Scripts::ignoreDSOs bypass the cache: nothing under "dso/".
writeTestFile("missions/m.mis", "$m = \"mission\";");
assertTrue(exec("missions/m.mis"));
assertEq($m, "mission");
assertFalse(fileExists("dso/missions/m.mis.dsowin"));
$Scripts::ignoreDSOs = true;
writeTestFile("f.cs", "$f = \"direct\";");
assertTrue(exec("f.cs"));
assertEq($f, "direct");
assertFalse(fileExists("dso/f.cs.dsowin"));
$Scripts::ignoreDSOs = false;

// Failures: no extension, no file, an empty file, a syntax error.
assertFalse(exec("noextension"));
assertFalse(exec("missing.cs"));
writeTestFile("empty.cs", "");
assertFalse(exec("empty.cs"));
assertFalse(compile("missing.cs"));
assertFalse(compile("empty.cs"));
writeTestFile("broken.cs", "$broken = ;");
assertFalse(exec("broken.cs"));
assertFalse(compile("broken.cs"));

// nocalls: functions are declared but the file's calls do not run.
writeTestFile("g.cs", "function g() { return 7; } $gRan = g();");
assertTrue(exec("g.cs", true));
assertEq($gRan, "");
assertEq(g(), "7");

// Editor scripts get the ".edso" cache name; a folder dot does not make one.
writeTestFile("tools/x.ed.cs", "$ed = 1;");
assertTrue(exec("tools/x.ed.cs"));
assertTrue(fileExists("dso/tools/x.ed.cs.edsowin"));
writeTestFile("my.tools/y.cs", "$notEd = 1;");
assertTrue(exec("my.tools/y.cs"));
assertTrue(fileExists("dso/my.tools/y.cs.dsowin"));

// "./" names a file beside the script being executed.
writeTestFile("lib/outer.cs", "exec(\"./inner.cs\");");
writeTestFile("lib/inner.cs", "$inner = \"found\";");
assertTrue(exec("lib/outer.cs"));
assertEq($inner, "found");
