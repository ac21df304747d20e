#!/bin/sh
# Generates the media files the tests play, into OUTDIR. Every clip is synthetic and
# deterministic; each picture clip has its own background colour so screenshots can
# tell the panes apart, and a small moving test pattern so successive frames differ.
set -eu

out=${1:?usage: make_clips.sh OUTDIR}
mkdir -p "$out"

ff() { ffmpeg -hide_banner -loglevel error -y -bitexact "$@"; }

# picture_clip NAME SIZE COLOUR SECONDS [extra output options...]
picture_clip() {
    name=$1 size=$2 colour=$3 seconds=$4
    shift 4
    ff -f lavfi -i "color=c=$colour:s=$size:r=25:d=$seconds" \
       -f lavfi -i "testsrc2=s=80x60:r=25:d=$seconds" \
       -f lavfi -i "sine=frequency=440:sample_rate=48000:d=$seconds" \
       -filter_complex "[0:v][1:v]overlay=x=16:y=16,format=yuv420p[v]" \
       -map "[v]" -map 2:a -c:v libx264 -preset ultrafast -threads 1 -g 25 \
       -c:a aac -b:a 64k "$@" -shortest "$out/$name"
}

picture_clip red_320x240.mp4 320x240 red 2
picture_clip blue_640x360.mp4 640x360 blue 2
picture_clip green_short.mp4 320x240 green 0.5
# 352x288 stored, pixels 16:11 wide: shown as 512x288.
picture_clip anamorphic_352x288.mp4 352x288 yellow 2 -aspect 16:9
# 320x240 stored, shown turned a quarter: 240x320. ffmpeg writes the rotation tag
# only when it copies the stream, so the clip is made in two steps.
picture_clip unrotated.mp4 320x240 magenta 2
ff -i "$out/unrotated.mp4" -c copy -metadata:s:v:0 rotate=90 "$out/rotated_90.mp4"
rm "$out/unrotated.mp4"

ff -f lavfi -i "sine=frequency=660:sample_rate=48000:d=2" -c:a aac -b:a 64k "$out/tone.m4a"

# One flat colour to the edges, in sizes of their own: what the screen shows of a pane
# can be checked pixel by pixel.
for flat in red:480x270 orange:200x120 yellow:240x180 green:320x240 cyan:360x200 blue:400x300 magenta:160x300 \
            red:1280x720 blue:360x640 green:2560x1600 orange:160x90; do
    colour=${flat%%:*} size=${flat#*:}
    ff -f lavfi -i "color=c=$colour:s=$size:r=25:d=2" -vf format=yuv420p -c:v libx264 -preset ultrafast \
       -threads 1 "$out/flat_${colour}_$size.mp4"
done

# Clips long enough to be still playing whatever a test does meanwhile.
picture_clip long_red_320x240.mp4 320x240 red 20
picture_clip long_blue_320x240.mp4 320x240 blue 20
ff -f lavfi -i "testsrc2=s=160x120:r=25:d=60" -f lavfi -i "sine=frequency=330:sample_rate=48000:d=60" \
   -c:v libx264 -preset ultrafast -threads 1 -g 25 -c:a aac -shortest "$out/long_white_160x120.mp4"
# Four tones 110 Hz apart, each clip in a colour of its own and long enough to play
# through a test that picks out which of them is heard.
for tone in 330:red 440:blue 550:green 660:yellow; do
    hz=${tone%%:*} colour=${tone#*:}
    ff -f lavfi -i "color=c=$colour:s=160x120:r=25:d=90" -f lavfi -i "sine=frequency=$hz:sample_rate=48000:d=90" \
       -vf format=yuv420p -c:v libx264 -preset ultrafast -threads 1 -c:a aac -b:a 32k -shortest "$out/tone_${hz}_$colour.mp4"
done

# The frame number in a row of blocks along the bottom left edge, as the benchmark's
# clips carry it (bench/frame_code.h: 16 px blocks, white and black, then 12 bits, least
# significant first): what a pane shows can be read back from the X server frame by
# frame. 40 s, at the frame rates a comparison mixes.
for fps in 24 25 30 60; do
    code="st(0,floor(X/16));if(eq(ld(0),0),255,if(eq(ld(0),1),0,255*mod(floor(N/pow(2,ld(0)-2)),2)))"
    ff -f lavfi -i "testsrc2=s=320x240:r=$fps:d=40" -f lavfi -i "color=c=black:s=224x16:r=$fps:d=40,format=gray,geq=lum='$code'" \
       -filter_complex "[0:v][1:v]overlay=x=0:y=H-h,format=yuv420p[v]" -map "[v]" \
       -c:v libx264 -preset ultrafast -threads 1 -g 250 "$out/numbered_${fps}fps.mp4"
done
# The 30 fps one, 8 s of it, with a tone: the engine's sound output still plays out as
# the picture ends.
ff -i "$out/numbered_30fps.mp4" -f lavfi -i "sine=frequency=440:sample_rate=48000:d=8" -t 8 \
   -c:v copy -c:a aac -b:a 32k -shortest "$out/numbered_30fps_tone.mp4"
# A variable frame rate: a 60 fps clip numbered as above, of which the first 2 s keep
# every third frame (20 a second) and the rest every frame, each at its own time; the
# file says 46.7 frames a second, its average.
code="st(0,floor(X/16));if(eq(ld(0),0),255,if(eq(ld(0),1),0,255*mod(floor(N/pow(2,ld(0)-2)),2)))"
ff -f lavfi -i "testsrc2=s=320x240:r=60:d=6" -f lavfi -i "color=c=black:s=224x16:r=60:d=6,format=gray,geq=lum='$code'" \
   -filter_complex "[0:v][1:v]overlay=x=0:y=H-h,select='gte(n\,120)+not(mod(n\,3))',format=yuv420p[v]" -map "[v]" \
   -fps_mode passthrough -c:v libx264 -preset ultrafast -threads 1 -g 250 "$out/numbered_variable.mp4"

# The picture changes size twice mid-stream, as a spliced or damaged broadcast may:
# three H.264 parts (cyan 320x240, white 640x360, orange 176x144) joined unchanged
# into one MPEG-TS file.
parts=$out/size_change_parts
mkdir -p "$parts"
: > "$parts/list.txt"
for part in 1:320x240:cyan 2:640x360:white 3:176x144:orange; do
    number=${part%%:*} rest=${part#*:}
    picture_clip "size_change_parts/$number.ts" "${rest%%:*}" "${rest#*:}" 0.8
    printf "file '%s'\n" "$number.ts" >> "$parts/list.txt"
done
ff -f concat -safe 0 -i "$parts/list.txt" -c copy "$out/size_change.ts"
rm -r "$parts"

# One short file of each kind the panes play besides those above: containers, sound
# alone and still pictures, all 176x144.
kind() {
    name=$1
    shift
    ff -f lavfi -i "testsrc2=s=176x144:r=25:d=1" -f lavfi -i "sine=frequency=550:sample_rate=44100:d=1" \
       -threads 1 "$@" -shortest "$out/$name"
}
kind kind.mkv -c:v libx264 -preset ultrafast -c:a aac
kind kind.webm -c:v libvpx -deadline realtime -c:a libvorbis
kind kind.mov -c:v libx264 -preset ultrafast -c:a aac
kind kind.avi -c:v mpeg4 -c:a libmp3lame
kind kind.wmv -c:v wmv2 -c:a wmav2
kind kind.mpg -c:v mpeg2video -c:a mp2
kind kind.flv -c:v flv -c:a libmp3lame
kind kind.ogv -c:v libtheora -c:a libvorbis
kind kind.rm -c:v rv20 -c:a ac3
kind kind.nut -c:v ffv1 -c:a pcm_s16le
for sound in kind.mp3 kind.wav kind.flac kind.opus; do
    ff -f lavfi -i "sine=frequency=550:sample_rate=48000:d=1" "$out/$sound"
done
for picture in kind.png kind.jpg kind.gif kind.bmp; do
    ff -f lavfi -i "testsrc2=s=176x144" -frames:v 1 "$out/$picture"
done

# Matroska's ordered chapters: the first chapter of ordered_chapters.mkv is a part of
# another file, linked_segment.mkv, which a player looks for by its segment UID among the
# files next to it.
ff -f lavfi -i "testsrc2=s=160x120:r=25:d=1" -c:v libx264 -preset ultrafast -threads 1 -g 25 "$out/segment.mkv"
mkvmerge -q -o "$out/linked_segment.mkv" --segment-uid 0x00112233445566778899aabbccddeeff "$out/segment.mkv"
chapter() {
    printf '<ChapterAtom><ChapterUID>%s</ChapterUID><ChapterTimeStart>00:00:00.000</ChapterTimeStart>' "$1"
    printf '<ChapterTimeEnd>00:00:01.000</ChapterTimeEnd>%s</ChapterAtom>' "$2"
}
{
    printf '<?xml version="1.0"?><Chapters><EditionEntry><EditionFlagOrdered>1</EditionFlagOrdered>'
    chapter 1 '<ChapterSegmentUID format="hex">00112233445566778899aabbccddeeff</ChapterSegmentUID>'
    chapter 2 ''
    printf '</EditionEntry></Chapters>\n'
} > "$out/chapters.xml"
mkvmerge -q -o "$out/ordered_chapters.mkv" --chapters "$out/chapters.xml" "$out/segment.mkv"
rm "$out/segment.mkv" "$out/chapters.xml"

printf 'This is a text file, not a movie.\n' > "$out/text_named.mp4"
: > "$out/empty.mp4"
# The index (moov) is written last, so the first 4 KiB hold no usable movie.
head -c 4096 "$out/red_320x240.mp4" > "$out/truncated.mp4"
printf '#EXTM3U\nred_320x240.mp4\nblue_640x360.mp4\n' > "$out/playlist.m3u"

# Byte offset of the first or last place a four-letter box type occurs in a file.
box_at() { grep -obUa "$2" "$1" | "$3" -n1 | cut -d: -f1; }

# The sample description claims a 65535x65535 picture: the stream still demuxes (and
# says 320x240), but no decoder will open it.
cp "$out/red_320x240.mp4" "$out/undecodable.mp4"
avc1=$(box_at "$out/undecodable.mp4" avc1 tail)
printf '\377\377\377\377' | dd of="$out/undecodable.mp4" bs=1 seek=$((avc1 + 28)) conv=notrunc status=none

# Stills past the decoders' limits (FFmpeg decodes no picture of more than 2^28 pixels):
# the small pictures above with their sizes in the header made 20000x20000 (PNG's IHDR),
# 65000x65000 (JPEG's start of frame) and 30000x30000 (BMP's info header).
cp "$out/kind.png" "$out/huge.png"
printf '\000\000\116\040\000\000\116\040' | dd of="$out/huge.png" bs=1 seek=16 conv=notrunc status=none
cp "$out/kind.jpg" "$out/huge.jpg"
sof=$(LC_ALL=C grep -obUa "$(printf '\377\300')" "$out/huge.jpg" | head -n1 | cut -d: -f1)
printf '\375\350\375\350' | dd of="$out/huge.jpg" bs=1 seek=$((sof + 5)) conv=notrunc status=none
cp "$out/kind.bmp" "$out/huge.bmp"
printf '\060\165\000\000\060\165\000\000' | dd of="$out/huge.bmp" bs=1 seek=18 conv=notrunc status=none

# Intact headers over scrambled media data: the file opens, then not one frame or
# sound decodes and the engine ends it with an error.
red=$out/red_320x240.mp4
start=$(($(box_at "$red" mdat head) + 4)) end=$(($(box_at "$red" moov tail) - 4))
{
    head -c "$start" "$red"
    tail -c +$((start + 1)) "$red" | head -c $((end - start)) | LC_ALL=C tr '\000-\377' '\200-\377\000-\177'
    tail -c +$((end + 1)) "$red"
} > "$out/scrambled_frames.mp4"

# Bytes from numbers, for the files written by hand below.
byte() { printf "\\$(printf '%03o' "$1")"; }
be32() { byte $(($1 >> 24 & 255)); byte $(($1 >> 16 & 255)); byte $(($1 >> 8 & 255)); byte $(($1 & 255)); }
be16() { byte $(($1 >> 8 & 255)); byte $(($1 & 255)); }
le16() { byte $(($1 & 255)); byte $(($1 >> 8 & 255)); }
# box TYPE FILE: an MP4 box of that type around the bytes in FILE.
box() { be32 $((8 + $(wc -c <"$2"))); printf '%s' "$1"; cat "$2"; }
# repeat N COMMAND...: the command's output N times over.
repeat() {
    n=$1
    shift
    "$@" >"$out/.once"
    i=0
    while [ "$i" -lt "$n" ]; do cat "$out/.once"; i=$((i + 1)); done
    rm "$out/.once"
}

# A GIF of 46 kB whose screen is 16000x16000: 2000 frames of one pixel, each of which
# decodes to a whole screen of a gigabyte.
gif_frame() {
    printf '\041\371\004\000'; le16 2; printf '\000\000' # 20 ms
    printf '\054'; le16 0; le16 0; le16 1; le16 1; printf '\000'
    printf '\002\002\104\001\000' # one pixel of colour 0
}
{
    printf 'GIF89a'; le16 16000; le16 16000; printf '\200\000\000\000\000\000\377\377\377'
    repeat 2000 gif_frame
    printf '\073'
} >"$out/animation_16000x16000.gif"

# An MP4 of 5 kB with a million samples of one byte, 25 a second, in a thousand chunks
# of a thousand that all start at the file's first byte: each is a packet for the
# decoder, which finds no picture in any of them.
parts=$out/million_samples_parts
mkdir -p "$parts"
ff -f lavfi -i "testsrc2=s=16x16:r=25:d=0.04" -c:v libx264 -preset ultrafast "$parts/source.mp4"
stsd=$(($(box_at "$parts/source.mp4" stsd head) - 4))
tail -c +$((stsd + 1)) "$parts/source.mp4" | head -c "$(od -An -tu1 -j"$stsd" -N4 "$parts/source.mp4" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')" >"$parts/stsd"
matrix() { be32 65536; be32 0; be32 0; be32 0; be32 65536; be32 0; be32 0; be32 0; be32 1073741824; }
{ be32 0; be32 1; be32 1000000; be32 1; } >"$parts/stts"
{ be32 0; be32 1; be32 1; be32 1000; be32 1; } >"$parts/stsc"
{ be32 0; be32 1; be32 1000000; } >"$parts/stsz"
{ be32 0; be32 1000; repeat 1000 be32 0; } >"$parts/stco"
{ cat "$parts/stsd"; box stts "$parts/stts"; box stsc "$parts/stsc"; box stsz "$parts/stsz"; box stco "$parts/stco"; } >"$parts/stbl"
{ be32 1; be32 0; be32 0; } >"$parts/vmhd"
{ be32 0; be32 1; be32 12; printf 'url '; be32 1; } >"$parts/dref"
box dref "$parts/dref" >"$parts/dinf"
{ box vmhd "$parts/vmhd"; box dinf "$parts/dinf"; box stbl "$parts/stbl"; } >"$parts/minf"
{ be32 0; be32 0; be32 0; be32 25; be32 1000000; be16 21956; be16 0; } >"$parts/mdhd"
{ be32 0; be32 0; printf 'vide'; be32 0; be32 0; be32 0; printf 'samples\000'; } >"$parts/hdlr"
{ box mdhd "$parts/mdhd"; box hdlr "$parts/hdlr"; box minf "$parts/minf"; } >"$parts/mdia"
{ be32 3; be32 0; be32 0; be32 1; be32 0; be32 1000000; be32 0; be32 0; be32 0; be32 0; matrix; be32 $((16 << 16)); be32 $((16 << 16)); } >"$parts/tkhd"
{ box tkhd "$parts/tkhd"; box mdia "$parts/mdia"; } >"$parts/trak"
{ be32 0; be32 0; be32 0; be32 25; be32 1000000; be32 65536; be16 256; be16 0; be32 0; be32 0; matrix; repeat 6 be32 0; be32 2; } >"$parts/mvhd"
{ box mvhd "$parts/mvhd"; box trak "$parts/trak"; } >"$parts/moov"
{ printf 'isom'; be32 512; printf 'isomiso2avc1mp41'; } >"$parts/ftyp"
{ box ftyp "$parts/ftyp"; box moov "$parts/moov"; } >"$out/million_samples.mp4"
rm -r "$parts"

# The long red clip with its index first, as a file that plays on from where its
# storage goes on answering: the whole index is in its first few kilobytes.
ff -i "$out/long_red_320x240.mp4" -c copy -movflags faststart "$out/long_red_index_first.mp4"

# Pictures of extreme shapes, as raw frames.
ff -f lavfi -i "color=c=red:s=2x5000:r=25:d=0.2" -pix_fmt yuv420p "$out/tall_2x5000.y4m"
ff -f lavfi -i "color=c=blue:s=6000x100:r=25:d=0.04" -frames:v 1 -pix_fmt yuv420p "$out/wide_6000x100.y4m"

# Still colour pictures: colour bars over the top half, a smooth two-colour gradient
# over the bottom half, stored as the sources of video come (BT.601 and BT.709, limited
# and full range, 8 and 10 bit, odd and tiny sizes, turned, with wide pixels, and wider
# than a pane shows unscaled). The picture tests convert each of these themselves and
# compare. TOP and BOTTOM, when set, are other lavfi sources for the two halves.
# colours NAME SIZE MATRIX RANGE PIXEL_FORMAT [extra output options...]
colours() {
    name=$1 size=$2 matrix=$3 range=$4 format=$5
    shift 5
    tag=$matrix
    [ "$matrix" = bt601 ] && tag=smpte170m
    top=${TOP:-smptehdbars=r=25}
    bottom=${BOTTOM:-gradients=c0=0x2850c8:c1=0xe8b040:x0=0:y0=0:x1=${size%x*}:y1=0:seed=1:speed=0.00001:r=25}
    ff -f lavfi -i "$top:s=$size:d=0.2" -f lavfi -i "$bottom:s=$size:d=0.2" \
       -filter_complex "[1]crop=iw:ih/2:0:ih/2[low];[0][low]overlay=0:H/2,format=rgb24,gblur=sigma=${BLUR:-1},scale=out_color_matrix=$matrix:out_range=$range,format=$format" \
       -colorspace "$tag" -color_primaries "$tag" -color_trc "$tag" -color_range "$range" "$@" "$out/$name"
}
h264="-c:v libx264 -preset ultrafast -threads 1 -qp 0"
colours bars_601_tv.mp4 320x240 bt601 tv yuv420p $h264
colours bars_601_pc.mp4 320x240 bt601 pc yuv420p $h264
colours bars_709_tv.mp4 640x360 bt709 tv yuv420p $h264
colours bars_709_pc.mp4 640x360 bt709 pc yuv420p $h264
colours bars_709_tv_10bit.mp4 640x360 bt709 tv yuv420p10le $h264
colours bars_709_tv_odd.mkv 321x241 bt709 tv yuv420p -c:v ffv1
# Too small for bars: one flat colour.
TOP=color=c=0xd03060:r=25 BOTTOM=color=c=0xd03060:r=25 colours flat_601_tv_tiny.mkv 16x16 bt601 tv yuv420p -c:v ffv1
colours bars_709_tv_wide_pixels.mp4 352x288 bt709 tv yuv420p $h264 -aspect 16:9
colours bars_709_tv_fitted.mp4 6144x96 bt709 tv yuv420p $h264
colours unturned.mp4 320x240 bt709 tv yuv420p $h264
ff -i "$out/unturned.mp4" -c copy -metadata:s:v:0 rotate=90 "$out/bars_709_tv_turned.mp4"
rm "$out/unturned.mp4"

# Each frame a flat grey of its own, 7 luma levels a frame: a picture tells which frame
# it is. 25 fps, 1.2 s.
ff -f lavfi -i "color=c=black:s=64x64:r=25:d=1.2" -vf "format=yuv420p,geq=lum='16+7*N':cb=128:cr=128" \
   -c:v ffv1 "$out/numbered_frames.mkv"
