<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>loopsmith::mainform</name>
    <message>
        <source>Make</source>
        <translation>Make</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>List Clear</source>
        <translation>Clear List</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>END</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>DoubleClick to Add List</source>
        <translation>Double-click to add to the list</translation>
    </message>
    <message>
        <source>DoubleClick to Remove</source>
        <translation>Double-click to remove</translation>
    </message>
    <message>
        <source>確認（ｈｔｍ）</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>透過色</source>
        <translation>Transp.</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Own</translation>
    </message>
    <message>
        <source>特定色</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Color Index</source>
        <translation>Color index</translation>
    </message>
    <message>
        <source>Delay Time</source>
        <translation>Delay Time</translation>
    </message>
    <message>
        <source>2つ以上の画像を選択してください。</source>
        <translation>Choose two or more images.</translation>
    </message>
    <message>
        <source>OverWrite OK?</source>
        <translation>Overwrite the existing file?</translation>
    </message>
    <message>
        <source>The animation %1 was made; only its preview copy failed: %2</source>
        <translation>The animation %1 was made; only its preview copy failed: %2</translation>
    </message>
    <message>
        <source>%1 frames, %2 bytes: %3</source>
        <translation>%1 frames, %2 bytes: %3</translation>
    </message>
    <message>
        <source>1 warning</source>
        <translation>1 warning</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>%1 warnings</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
</context>
</TS>
