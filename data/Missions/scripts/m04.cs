// M04, the tower, the campaign's last mission: five a side on a large
// mirrored level. The medal weighs kills against losses: three or more
// ahead 3, ahead 2, else 1.
new ScriptObject(MissionM04)
{
   turnLimit = 10;
};

function MissionM04::onMissionStart(%this)
{
   missionPreset(1000, 1000, 401, "1 1 1 1 1", "1 1 1 1 1", "Careful");
   missionMatchStart();
}

function MissionM04::onTurnStart(%this, %turn)
{
   return "";
}

function MissionM04::onTurnEnd(%this, %turn)
{
   return "boxStatusxx";
}

function MissionM04::onMissionEnd(%this, %won, %kills, %losses, %turns)
{
   if (!%won)
      return 0;
   if (%kills - %losses >= 3)
      return 3;
   return %kills > %losses ? 2 : 1;
}
