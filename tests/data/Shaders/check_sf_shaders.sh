#!/bin/sh
# The UI renderer's shaders: vorsk-shader sf writes them beside a copy of
# data/Shaders and checks every program of the renderer's table; the files
# it writes must be the ones data/Shaders/SFShaders holds, and every program,
# each stage expanded with the compile service's prelude, must compile and
# link in glslangValidator.
#   check_sf_shaders.sh TOOL DATA GLSLANG WORK
set -e
tool=$1
data=$2
glslang=$3
work=$4
rm -rf "$work"
mkdir -p "$work/root" "$work/stages"
cp -r "$data/Shaders" "$work/root/Shaders"
rm -f "$work/root/Shaders/SFShaders/vs_"* "$work/root/Shaders/SFShaders/ps_"*
"$tool" sf "$work/root" > "$work/programs"
diff -r "$data/Shaders/SFShaders" "$work/root/Shaders/SFShaders"
[ "$(wc -l < "$work/programs")" -gt 0 ]
cd "$work/root/Shaders/SFShaders"
for file in vs_*.hlsl ps_*.hlsl; do
  case $file in vs_*) stage=vert ;; *) stage=frag ;; esac
  "$tool" prelude "$work/root" "Shaders/SFShaders/$file" > "$work/stages/$file.$stage"
done
cd "$work/stages"
for stage in vert frag; do
  "$glslang" -S $stage *.$stage > "$work/$stage.log" || { grep -v '^$' "$work/$stage.log"; exit 1; }
done
while read -r vertex pixel; do
  outputs=$(sed -n 's/^out \(.*\);$/\1/p' "$(basename "$vertex").vert")
  sed -n 's/^in \(.*\);$/\1/p' "$(basename "$pixel").frag" | while read -r input; do
    echo "$outputs" | grep -qxF "$input" || { echo "$vertex does not hand $pixel its $input"; exit 1; }
  done
done < "$work/programs"
