// The main job whose merge of the two plans fails.
exec("main.cs");

function collateTurnFiles(%file1, %file2, %output)
{
   return false;
}
