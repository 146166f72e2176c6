// The computer opponent's AI types: each is a set of scoring weights, picked
// for a side by name with setAIType. Weights not named here keep their
// defaults.
//
// Every type added is listed, in the order added, in $AITypes::name[0 ..
// $AITypes::count - 1]; a name is listed once.

function aiTypeAdd(%name)
{
   if (%name $= "")
      return;
   %count = $AITypes::count + 0;
   for (%i = 0; %i < %count; %i++)
      if ($AITypes::name[%i] $= %name)
         return;
   $AITypes::name[%count] = %name;
   $AITypes::count = %count + 1;
}

// Goes for the enemy: moving up to 250 units is worth a fifth of a kill.
new AIType(Hunter)
{
   distanceMovedBonus = 0.2;
   distanceMaxMove = 250;
};

// Stays alive: a loss weighs two kills, and moving earns nothing.
new AIType(Careful)
{
   deathScore = -2.0;
   distanceMovedBonus = 0;
};
