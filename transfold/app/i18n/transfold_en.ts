<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>transfold::app::FormMain</name>
    <message>
        <source>/fade**.bmp  に保存しました。</source>
        <translation>/fade**.bmp  saved.</translation>
    </message>
    <message>
        <source>not found ConvertBaseFile</source>
        <translation>No frames to convert: AniBase holds no fade*.bmp file.</translation>
    </message>
    <message>
        <source>%1: cannot delete the old PNG file (%2)</source>
        <translation>%1: cannot delete the old PNG file (%2)</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>preview %1</source>
        <translation>preview %1</translation>
    </message>
    <message>
        <source>Text2</source>
        <translation>Text2</translation>
    </message>
    <message>
        <source>Text1</source>
        <translation>Text1</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>FontColor</source>
        <translation>FontColor</translation>
    </message>
    <message>
        <source>BackColor</source>
        <translation>BackColor</translation>
    </message>
    <message>
        <source>Frame4</source>
        <translation>Frame4</translation>
    </message>
    <message>
        <source>BitMaps</source>
        <translation>BitMaps</translation>
    </message>
    <message>
        <source>Bitmap View</source>
        <translation>Bitmap View</translation>
    </message>
    <message>
        <source>Drop Picture</source>
        <translation>Drop Picture</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Strings</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Picture Width</source>
        <translation>Picture Width</translation>
    </message>
    <message>
        <source>BMP to PNG</source>
        <translation>BMP to PNG</translation>
    </message>
    <message>
        <source>Convert Bmp to Png</source>
        <translation>Convert Bmp to Png</translation>
    </message>
    <message>
        <source>END</source>
        <translation>END</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>SAVE</translation>
    </message>
    <message>
        <source>Save to Bitmap file</source>
        <translation>Save to Bitmap file</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Draw image</source>
        <translation>Draw image</translation>
    </message>
    <message>
        <source>MODE</source>
        <translation>MODE</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Save Frames To…</source>
        <translation>Save Frames To…</translation>
    </message>
    <message>
        <source>Open Frames Folder</source>
        <translation>Open Frames Folder</translation>
    </message>
    <message>
        <source>Save Frames To</source>
        <translation>Save Frames To</translation>
    </message>
    <message>
        <source>%1 files written</source>
        <translation>%1 files written</translation>
    </message>
    <message>
        <source>Drawn again first: the masters, the effect or the step count had changed since the last Draw</source>
        <translation>Drawn again first: the masters, the effect or the step count had changed since the last Draw</translation>
    </message>
    <message>
        <source>%1 does not exist yet: SAVE makes it</source>
        <translation>%1 does not exist yet: SAVE makes it</translation>
    </message>
    <message>
        <source>%1: the desktop has no file manager to open it</source>
        <translation>%1: the desktop has no file manager to open it</translation>
    </message>
    <message>
        <source>%1: the desktop could not open it (%2)</source>
        <translation>%1: the desktop could not open it (%2)</translation>
    </message>
    <message>
        <source>Convert Bmp to Png: off, the converter bmp2png is not beside Transfold</source>
        <translation>Convert Bmp to Png: off, the converter bmp2png is not beside Transfold</translation>
    </message>
    <message>
        <source>BMP to PNG: the converter could not start</source>
        <translation>BMP to PNG: the converter could not start</translation>
    </message>
    <message>
        <source>BMP to PNG: the converter crashed</source>
        <translation>BMP to PNG: the converter crashed</translation>
    </message>
    <message>
        <source>BMP to PNG failed (exit status %1)</source>
        <translation>BMP to PNG failed (exit status %1)</translation>
    </message>
    <message>
        <source>Export Animation…</source>
        <translation>Export Animation…</translation>
    </message>
    <message>
        <source>Export Animation</source>
        <translation>Export Animation</translation>
    </message>
    <message>
        <source>Animations</source>
        <translation>Animations</translation>
    </message>
    <message>
        <source>%1: not written; an animation&apos;s name ends in %2</source>
        <translation>%1: not written; an animation&apos;s name ends in %2</translation>
    </message>
    <message>
        <source>%1 frames of %2 x %3, looping</source>
        <translation>%1 frames of %2 x %3, looping</translation>
    </message>
    <message>
        <source>Start Afresh</source>
        <translation>Start Afresh</translation>
    </message>
    <message>
        <source>The kept settings were not used: %1. The window opens as at its first start, and that file is left as it is.</source>
        <translation>The kept settings were not used: %1. The window opens as at its first start, and that file is left as it is.</translation>
    </message>
    <message>
        <source>%1: these settings could not be used and start as at a first start:</source>
        <translation>%1: these settings could not be used and start as at a first start:</translation>
    </message>
    <message>
        <source>masters/font = %1 (not installed)</source>
        <translation>masters/font = %1 (not installed)</translation>
    </message>
    <message>
        <source>The settings were not kept: %1</source>
        <translation>The settings were not kept: %1</translation>
    </message>
    <message>
        <source>BMP to PNG: PNG files written: %1</source>
        <translation>BMP to PNG: PNG files written: %1</translation>
    </message>
    <message>
        <source>BMP to PNG: GIF files written: %1</source>
        <translation>BMP to PNG: GIF files written: %1</translation>
    </message>
    <message>
        <source>BMP to PNG: no files written</source>
        <translation>BMP to PNG: no files written</translation>
    </message>
    <message>
        <source>#RRGGBB: type the colour, Enter takes it, Esc keeps the old one</source>
        <translation>#RRGGBB: type the colour, Enter takes it, Esc keeps the old one</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>as drawn</source>
        <translation>as drawn</translation>
    </message>
    <message>
        <source>default: 2 s ends, 0.1 s steps</source>
        <translation>default: 2 s ends, 0.1 s steps</translation>
    </message>
    <message>
        <source>none</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Bounce (A … B … A)</source>
        <translation>Bounce (A … B … A)</translation>
    </message>
    <message>
        <source>Smallest file (takes longer, the same frames)</source>
        <translation>Smallest file (takes longer, the same frames)</translation>
    </message>
    <message>
        <source>Lossless (every pixel kept)</source>
        <translation>Lossless (every pixel kept)</translation>
    </message>
    <message>
        <source>Lossy WebP makes captions larger and worse: at 1280 px --quality 80 gives 615 KB at 20–29 dB against 143 KB lossless</source>
        <translation>Lossy WebP makes captions larger and worse: at 1280 px --quality 80 gives 615 KB at 20–29 dB against 143 KB lossless</translation>
    </message>
    <message>
        <source>none (the effect)</source>
        <translation>none (the effect)</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Delay (every frame):</source>
        <translation>Delay (every frame):</translation>
    </message>
    <message>
        <source>Hold (first and last, at least):</source>
        <translation>Hold (first and last, at least):</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Quality:</translation>
    </message>
    <message>
        <source>Luma picture for the wipe:</source>
        <translation>Luma picture for the wipe:</translation>
    </message>
    <message>
        <source>Choose a Luma Picture</source>
        <translation>Choose a Luma Picture</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>%1 frames, playing %2 s</source>
        <translation>%1 frames, playing %2 s</translation>
    </message>
    <message>
        <source>Picture</source>
        <comment>the menu</comment>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Fill</translation>
    </message>
</context>
</TS>
