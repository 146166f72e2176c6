// M03, the rail yard: the player's courier crosses with two bodyguards. The
// courier (state code 9) must live; the medal is 1 and one more for each
// bodyguard (state code 8) alive at the end. The bodyguards are the first
// and second of side 1's in unit order.
// The bodyguard fights as a machine gunner, the courier as a shotgunner.
new PlayerData(Bodyguard)
{
   name = "Bodyguard";
   displayName = "Bodyguard";
   iconOverload = 1;
   weaponType = "machinegun";
   projectileType = 0;
   maxRange = 700;
   weaponArg1 = 700;
   timeBetweenRounds = 150;
   bulletsBeforeHit = 2;
   visAngle = 70;
   maxVisRange = 2000;
   standRunSpeed = 3.0;
   duckRunSpeed = 1.5;
   stanceStandingMovedAdd = 2000;
};

new PlayerData(Courier)
{
   name = "Courier";
   displayName = "Courier";
   iconOverload = 2;
   weaponType = "ShotGun";
   projectileType = 0;
   maxRange = 260;
   weaponArg1 = 260;
   timeBetweenRounds = 800;
   bulletsBeforeHit = 0;
   visAngle = 80;
   maxVisRange = 2000;
   standRunSpeed = 3.4;
   duckRunSpeed = 1.7;
   stanceStandingMovedAdd = 1500;
};

new ScriptObject(MissionM03)
{
   turnLimit = 8;
};

function MissionM03::onMissionStart(%this)
{
   // The fourth and fifth kinds are the mission's own units here.
   $LevelGen::unitNames = "MachineGunner ShotGunner Sniper Bodyguard Courier";
   missionPreset(900, 900, 308, "0 1 1 2 1", "2 1 1 0 0", "Hunter");
   missionMatchStart();
}

// The ids of side 1's units of a type, in unit order.
function MissionM03::unitIds(%this, %type)
{
   %ids = getTeamUnitIdString(1, 1);
   %types = getTeamUnitString(1, 1);
   %found = "";
   for (%i = 0; %i < getWordCount(%ids); %i++)
   {
      if (getWord(%types, %i) $= %type)
         %found = trim(%found SPC getWord(%ids, %i));
   }
   return %found;
}

function MissionM03::onTurnStart(%this, %turn)
{
   if (%turn == 1)
   {
      %this.bodyguards = %this.unitIds("Bodyguard");
      %this.courier = getWord(%this.unitIds("Courier"), 0);
   }
   return "";
}

function MissionM03::onTurnEnd(%this, %turn)
{
   %first = getWord(%this.bodyguards, 0);
   %second = getWord(%this.bodyguards, 1);
   %events = unitIdIsAlive(%first) ? $MissionEvent::firstBodyguardAlive :
                                     $MissionEvent::firstBodyguardDown;
   %events = %events SPC (unitIdIsAlive(%second) ? $MissionEvent::secondBodyguardAlive :
                                                   $MissionEvent::secondBodyguardDown);
   return %events;
}

function MissionM03::onMissionEnd(%this, %won, %kills, %losses, %turns)
{
   if (!%won || !unitIdIsAlive(%this.courier))
      return 0;
   %medal = 1;
   for (%i = 0; %i < getWordCount(%this.bodyguards); %i++)
      %medal += unitIdIsAlive(getWord(%this.bodyguards, %i)) ? 1 : 0;
   return %medal;
}
