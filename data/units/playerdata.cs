// The five kinds of unit a squad is made of, in squad order: machine gunner,
// shotgunner, sniper, rocket man, grenadier. Each registers with the match
// under its name when it is made. Fields not set here keep their defaults.
// For the guns weaponArg1 is the range the cover-point search uses; the
// rocket's is its blast size, the grenade's its blast radius, and the
// grenade's weaponArg2 and weaponArg3 are its flight time (ms) and its
// longest throw.

new PlayerData(MachineGunner)
{
   name = "MachineGunner";
   displayName = "Machine gunner";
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

new PlayerData(ShotGunner)
{
   name = "ShotGunner";
   displayName = "Shotgunner";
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

new PlayerData(Sniper)
{
   name = "Sniper";
   displayName = "Sniper";
   weaponType = "sniper";
   projectileType = 0;
   maxRange = 1600;
   weaponArg1 = 1600;
   timeBetweenRounds = 1800;
   bulletsBeforeHit = 1;
   visAngle = 45;
   maxVisRange = 2000;
   standRunSpeed = 2.8;
   duckRunSpeed = 1.4;
   stanceStandingMovedAdd = 3500;
};

new PlayerData(RocketMan)
{
   name = "RocketMan";
   displayName = "Rocket man";
   weaponType = "rocket";
   projectileType = 1;
   maxRange = 900;
   weaponArg1 = 70;
   timeBetweenRounds = 3000;
   bulletsBeforeHit = 0;
   visAngle = 60;
   maxVisRange = 2000;
   standRunSpeed = 2.6;
   duckRunSpeed = 1.3;
   stanceStandingMovedAdd = 2500;
};

new PlayerData(Grenadier)
{
   name = "Grenadier";
   displayName = "Grenadier";
   weaponType = "grenade";
   projectileType = 2;
   maxRange = 380;
   weaponArg1 = 80;
   weaponArg2 = 1800;
   weaponArg3 = 380;
   timeBetweenRounds = 2500;
   bulletsBeforeHit = 0;
   visAngle = 70;
   maxVisRange = 2000;
   standRunSpeed = 3.0;
   duckRunSpeed = 1.5;
   stanceStandingMovedAdd = 2000;
};
