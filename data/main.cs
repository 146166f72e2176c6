// The entry script of Vorsk. Until the match is in place it shows that the
// program is alive: it reports the engine's start on standard output and
// quits after a few simulated seconds.

function reportStartup()
{
   writeLine("vorsk: started on " @ $platform);
   writeLine("language: " @ getLanguageName());
   %packs = getMountedPacks();
   if (%packs $= "")
      %packs = "none (loose files)";
   writeLine("packs: " @ %packs);
   %saves = getConfigValue("CommandLineArgs", "SaveGameDir");
   if (%saves $= "")
      %saves = "savegame";
   writeLine("save folder: " @ %saves);
   writeLine("configuration: DebugMenu/Width=" @ getConfigValue("DebugMenu", "Width") @
             ", Config/ShowAllVars=" @ getConfigValue("Config", "ShowAllVars"));
   writeLine("arguments: " @ $Game::argc);
   writeLine("camera: " @ getCameraType());
}

function quitAfterStartup()
{
   writeLine("vorsk: " @ getSimTime() @ " ms simulated, quitting");
   quit();
}

reportStartup();
schedule(3000, 0, "quitAfterStartup");
