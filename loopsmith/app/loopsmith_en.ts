<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>loopsmith</name>
    <message>
        <source>no fault</source>
        <translation>no fault</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>not a GIF file</translation>
    </message>
    <message>
        <source>the GIF data is damaged</source>
        <translation>the GIF data is damaged</translation>
    </message>
    <message>
        <source>the GIF holds no image</source>
        <translation>the GIF holds no image</translation>
    </message>
    <message>
        <source>too large to preview</source>
        <translation>too large to preview</translation>
    </message>
    <message>
        <source>%1: %2 × %3 pixels, beyond the preview&apos;s limit of %4 × %4 pixels</source>
        <translation>%1: %2 × %3 pixels, beyond the preview&apos;s limit of %4 × %4 pixels</translation>
    </message>
    <message>
        <source>frame %1</source>
        <translation>frame %1</translation>
    </message>
    <message>
        <source>after %1: %2</source>
        <translation>after %1: %2</translation>
    </message>
    <message>
        <source>the animation is %1 × %2 pixels, beyond the preview&apos;s limit of %3 × %3 pixels</source>
        <translation>the animation is %1 × %2 pixels, beyond the preview&apos;s limit of %3 × %3 pixels</translation>
    </message>
    <message>
        <source>frame %1: %2: %3</source>
        <translation>frame %1: %2: %3</translation>
    </message>
    <message>
        <source>frame %1 (%2)</source>
        <translation>frame %1 (%2)</translation>
    </message>
    <message>
        <source>frame %1 (%2, image %3)</source>
        <translation>frame %1 (%2, image %3)</translation>
    </message>
    <message>
        <source>a folder, not a file</source>
        <translation>a folder, not a file</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>not a regular file</translation>
    </message>
</context>
<context>
    <name>loopsmith::GifHoverTip</name>
    <message>
        <source>%1 × %2 pixels, %3 colours</source>
        <translation>%1 × %2 pixels, %3 colours</translation>
    </message>
    <message>
        <source>transparent colour: index %1</source>
        <translation>transparent colour: index %1</translation>
    </message>
    <message>
        <source>no transparent colour</source>
        <translation>no transparent colour</translation>
    </message>
    <message>
        <source>%1 × %2 pixels: beyond the 4096 × 4096 pixels a hover picture may hold</source>
        <translation>%1 × %2 pixels: beyond the 4096 × 4096 pixels a hover picture may hold</translation>
    </message>
    <message>
        <source>more than one image; Make uses the first</source>
        <translation>more than one image; Make uses the first</translation>
    </message>
    <message>
        <source>reading the file…</source>
        <translation>reading the file…</translation>
    </message>
</context>
<context>
    <name>loopsmith::PreviewWindow</name>
    <message>
        <source>Previous frame (Left)</source>
        <translation>Previous frame (Left)</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play or pause (Space)</source>
        <translation>Play or pause (Space)</translation>
    </message>
    <message>
        <source>Next frame (Right)</source>
        <translation>Next frame (Right)</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Frame %1 of %2, %3 s</source>
        <translation>Frame %1 of %2, %3 s</translation>
    </message>
    <message>
        <source> (played as 0.10 s)</source>
        <translation> (played as 0.10 s)</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Actual size (100 %)</source>
        <translation>Actual size (100 %)</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>fit (%1 %)</source>
        <translation>fit (%1 %)</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>◀ Previous</source>
        <translation>◀ Previous</translation>
    </message>
    <message>
        <source>Next ▶</source>
        <translation>Next ▶</translation>
    </message>
</context>
<context>
    <name>loopsmith::SingleInstance</name>
    <message>
        <source>not a folder</source>
        <translation>not a folder</translation>
    </message>
    <message>
        <source>owned by user %1</source>
        <translation>owned by user %1</translation>
    </message>
    <message>
        <source>mode %1, open to others</source>
        <translation>mode %1, open to others</translation>
    </message>
    <message>
        <source>no fault</source>
        <translation>no fault</translation>
    </message>
    <message>
        <source>the folder is not the user&apos;s own</source>
        <translation>the folder is not the user&apos;s own</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>the folder cannot be made</translation>
    </message>
    <message>
        <source>the window cannot listen for later starts</source>
        <translation>the window cannot listen for later starts</translation>
    </message>
    <message>
        <source>another Loopsmith window listens on %1</source>
        <translation>another Loopsmith window listens on %1</translation>
    </message>
    <message>
        <source>others may write there</source>
        <translation>others may write there</translation>
    </message>
    <message>
        <source>the window meets later starts in the private folder %1 instead, recorded in %2</source>
        <translation>the window meets later starts in the private folder %1 instead, recorded in %2</translation>
    </message>
</context>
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
        <translation>Browser</translation>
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
        <source>Make failed</source>
        <translation>Make failed</translation>
    </message>
    <message>
        <source>Make failed: %1</source>
        <translation>Make failed: %1</translation>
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
    <message>
        <source>フレームリストを保存…</source>
        <translation>Save Frame List…</translation>
    </message>
    <message>
        <source>フレームリストを開く…</source>
        <translation>Open Frame List…</translation>
    </message>
    <message>
        <source>アニメーションを作成しました。警告：</source>
        <translation>The animation was made, with warnings:</translation>
    </message>
    <message>
        <source>フレームリスト</source>
        <translation>Frame list</translation>
    </message>
    <message>
        <source>フレームリストを保存</source>
        <translation>Save Frame List</translation>
    </message>
    <message>
        <source>フレームリストを開く</source>
        <translation>Open Frame List</translation>
    </message>
    <message>
        <source>フレームリストを保存しました：%1</source>
        <translation>Frame list saved: %1</translation>
    </message>
    <message>
        <source>フレームリストを開きました：%1</source>
        <translation>Frame list opened: %1</translation>
    </message>
    <message>
        <source>フレームは作成も保存もされていません。閉じる前に作成しますか？</source>
        <translation>The frames have changed since they were last made or saved. Make them before closing?</translation>
    </message>
    <message numerus="yes">
        <source>遅延が 0 か 1 のフレームが %Ln 個あります</source>
        <translation>
            <numerusform>%Ln frame has a delay of 0 or 1</numerusform>
            <numerusform>%Ln frames have a delay of 0 or 1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>途中で切れたファイルのフレームが %Ln 個あります</source>
        <translation>
            <numerusform>%Ln frame comes from a file cut short</numerusform>
            <numerusform>%Ln frames come from files cut short</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>画像を二つ以上持つファイルが %Ln 個あります</source>
        <translation>
            <numerusform>%Ln file holds more than one image</numerusform>
            <numerusform>%Ln files hold more than one image</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ほかの警告が %Ln 件あります</source>
        <translation>
            <numerusform>%Ln other warning</numerusform>
            <numerusform>%Ln other warnings</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ほか %Ln 件（詳細を参照）</source>
        <translation>
            <numerusform>and %Ln more (see the details)</numerusform>
            <numerusform>and %Ln more (see the details)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>GIF ファイルでないか読めないため、%Ln 個を追加しませんでした：</source>
        <translation>
            <numerusform>%Ln dropped item was not added, as it is no GIF file or cannot be read:</numerusform>
            <numerusform>%Ln dropped items were not added, as they are no GIF files or cannot be read:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>読めないフレームが %Ln 個あるため、作成しませんでした：</source>
        <translation>
            <numerusform>Nothing was made: %Ln frame cannot be read:</numerusform>
            <numerusform>Nothing was made: %Ln frames cannot be read:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ファイルが見つからないフレームが %Ln 個あります（リストに残します）：</source>
        <translation>
            <numerusform>The file of %Ln frame is missing (the frame stays in the list):</numerusform>
            <numerusform>The files of %Ln frames are missing (the frames stay in the list):</numerusform>
        </translation>
    </message>
    <message>
        <source>最適化した GIF (*.gif)</source>
        <translation>Optimised GIF (*.gif)</translation>
    </message>
    <message>
        <source>可逆圧縮の WebP (*.webp)</source>
        <translation>Lossless WebP (*.webp)</translation>
    </message>
    <message>
        <source>最適化した GIF</source>
        <translation>optimised GIF</translation>
    </message>
    <message>
        <source>可逆圧縮の WebP</source>
        <translation>lossless WebP</translation>
    </message>
    <message>
        <source>最適化した GIF なら %1 バイトで、この WebP の %2 バイトより小さくなります</source>
        <translation>an optimised GIF of these frames would be smaller: %1 bytes against this WebP's %2</translation>
    </message>
    <message>
        <source>GIF: 最適化しても小さくならないため、そのまま結合</source>
        <translation>GIF joined as it is: no optimised one was smaller</translation>
    </message>
    <message>
        <source>Add GIF files as frames</source>
        <translation>Add GIF files as frames</translation>
    </message>
    <message>
        <source>Save the animated GIF as</source>
        <translation>Save the animated GIF as</translation>
    </message>
    <message>
        <source>Choose the drive (volume) to browse</source>
        <translation>Choose the drive (volume) to browse</translation>
    </message>
    <message>
        <source>Double-click a folder to show its GIF files</source>
        <translation>Double-click a folder to show its GIF files</translation>
    </message>
    <message>
        <source>Each frame&apos;s delay in 1/100 s: click, Shift+click or Ctrl+click selects the frames a typed delay goes to</source>
        <translation>Each frame&apos;s delay in 1/100 s: click, Shift+click or Ctrl+click selects the frames a typed delay goes to</translation>
    </message>
    <message>
        <source>After Make, show the animation in the browser over six backgrounds</source>
        <translation>After Make, show the animation in the browser over six backgrounds</translation>
    </message>
    <message>
        <source>Give every frame a transparent colour</source>
        <translation>Give every frame a transparent colour</translation>
    </message>
    <message>
        <source>Each frame keeps the transparent colour that its own file declares</source>
        <translation>Each frame keeps the transparent colour that its own file declares</translation>
    </message>
    <message>
        <source>Every frame takes the colour index typed in the box beside as transparent</source>
        <translation>Every frame takes the colour index typed in the box beside as transparent</translation>
    </message>
    <message>
        <source>The delay of the selected frames, in 1/100 s (Up, Down, Page Up, Page Down, Home, End: move through the frames, with Shift extending the selection; Ctrl+A: select every frame)</source>
        <translation>The delay of the selected frames, in 1/100 s (Up, Down, Page Up, Page Down, Home, End: move through the frames, with Shift extending the selection; Ctrl+A: select every frame)</translation>
    </message>
    <message>
        <source>Join the frames into one looping animated GIF</source>
        <translation>Join the frames into one looping animated GIF</translation>
    </message>
    <message>
        <source>Add GIF files chosen in a file dialog, each with the delay 100</source>
        <translation>Add GIF files chosen in a file dialog, each with the delay 100</translation>
    </message>
    <message>
        <source>Show the frames&apos; files on a page in the browser</source>
        <translation>Show the frames&apos; files on a page in the browser</translation>
    </message>
    <message>
        <source>Remove every frame from the list</source>
        <translation>Remove every frame from the list</translation>
    </message>
    <message>
        <source>Open the help page</source>
        <translation>Open the help page</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Undo the last change of the frame list</source>
        <translation>Undo the last change of the frame list</translation>
    </message>
    <message>
        <source>Make the change undone last again</source>
        <translation>Make the change undone last again</translation>
    </message>
    <message>
        <source>Remove the frame from the list</source>
        <translation>Remove the frame from the list</translation>
    </message>
    <message>
        <source>Move the frame one place up</source>
        <translation>Move the frame one place up</translation>
    </message>
    <message>
        <source>Move the frame one place down</source>
        <translation>Move the frame one place down</translation>
    </message>
    <message>
        <source>Play the animation in a preview window</source>
        <translation>Play the animation in a preview window</translation>
    </message>
    <message>
        <source>フレームと遅延、透過色の選び方をフレームリスト（.lsl）に保存します</source>
        <translation>Save the frames, their delays and the transparency choice in a frame list file (.lsl)</translation>
    </message>
    <message>
        <source>フレームリスト（.lsl）のフレームと透過色の選び方に置き換えます</source>
        <translation>Replace the frames and the transparency choice with those of a frame list file (.lsl)</translation>
    </message>
</context>
</TS>
