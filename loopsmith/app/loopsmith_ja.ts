<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>loopsmith</name>
    <message>
        <source>no fault</source>
        <translation>異常なし</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>GIF ファイルではありません</translation>
    </message>
    <message>
        <source>the GIF data is damaged</source>
        <translation>GIF のデータが壊れています</translation>
    </message>
    <message>
        <source>the GIF holds no image</source>
        <translation>GIF に画像がありません</translation>
    </message>
    <message>
        <source>too large to preview</source>
        <translation>大きすぎてプレビューできません</translation>
    </message>
    <message>
        <source>%1: %2 × %3 pixels, beyond the preview&apos;s limit of %4 × %4 pixels</source>
        <translation>%1: %2 × %3 ピクセルで、プレビューの上限 %4 × %4 ピクセルを超えています</translation>
    </message>
    <message>
        <source>frame %1</source>
        <translation>フレーム %1</translation>
    </message>
    <message>
        <source>after %1: %2</source>
        <translation>%1 の後: %2</translation>
    </message>
    <message>
        <source>the animation is %1 × %2 pixels, beyond the preview&apos;s limit of %3 × %3 pixels</source>
        <translation>アニメーションは %1 × %2 ピクセルで、プレビューの上限 %3 × %3 ピクセルを超えています</translation>
    </message>
    <message>
        <source>frame %1 (%2)</source>
        <translation>フレーム %1 (%2)</translation>
    </message>
    <message>
        <source>frame %1 (%2, image %3)</source>
        <translation>フレーム %1 (%2、画像 %3)</translation>
    </message>
    <message>
        <source>a folder, not a file</source>
        <translation>ファイルではなくフォルダーです</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>an animation needs two or more frames that can be read</source>
        <translation>読めるフレームが二つ以上なければアニメーションになりません</translation>
    </message>
</context>
<context>
    <name>loopsmith::GifHoverTip</name>
    <message>
        <source>%1 × %2 pixels, %3 colours</source>
        <translation>%1 × %2 ピクセル、%3 色</translation>
    </message>
    <message>
        <source>transparent colour: index %1</source>
        <translation>透過色: インデックス %1</translation>
    </message>
    <message>
        <source>no transparent colour</source>
        <translation>透過色なし</translation>
    </message>
    <message>
        <source>%1 × %2 pixels: beyond the 4096 × 4096 pixels a hover picture may hold</source>
        <translation>%1 × %2 ピクセル: ホバー画像の上限 4096 × 4096 ピクセルを超えています</translation>
    </message>
    <message>
        <source>more than one image; Make uses the first</source>
        <translation>画像が複数あります (Make は最初の 1 枚を使います)</translation>
    </message>
    <message>
        <source>reading the file…</source>
        <translation>ファイルを読んでいます…</translation>
    </message>
</context>
<context>
    <name>loopsmith::PreviewWindow</name>
    <message>
        <source>Previous frame (Left)</source>
        <translation>前のフレーム (Left)</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Play or pause (Space)</source>
        <translation>再生 / 一時停止 (Space)</translation>
    </message>
    <message>
        <source>Next frame (Right)</source>
        <translation>次のフレーム (Right)</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>Frame %1 of %2, %3 s</source>
        <translation>フレーム %1 / %2、%3 秒</translation>
    </message>
    <message>
        <source> (played as 0.10 s)</source>
        <translation> (0.10 秒として再生)</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>拡大</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Actual size (100 %)</source>
        <translation>実寸 (100 %)</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>全体を表示</translation>
    </message>
    <message>
        <source>fit (%1 %)</source>
        <translation>全体表示 (%1 %)</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>◀ Previous</source>
        <translation>◀ 前へ</translation>
    </message>
    <message>
        <source>Next ▶</source>
        <translation>次へ ▶</translation>
    </message>
</context>
<context>
    <name>loopsmith::SingleInstance</name>
    <message>
        <source>not a folder</source>
        <translation>フォルダーではありません</translation>
    </message>
    <message>
        <source>owned by user %1</source>
        <translation>ユーザー %1 の所有です</translation>
    </message>
    <message>
        <source>mode %1, open to others</source>
        <translation>モード %1 で他のユーザーに開かれています</translation>
    </message>
    <message>
        <source>others may write there</source>
        <translation>他のユーザーが書き込めます</translation>
    </message>
    <message>
        <source>no fault</source>
        <translation>異常なし</translation>
    </message>
    <message>
        <source>the folder is not the user&apos;s own</source>
        <translation>このユーザーのフォルダーではありません</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>フォルダーを作れません</translation>
    </message>
    <message>
        <source>the window cannot listen for later starts</source>
        <translation>後からの起動を受け付けられません</translation>
    </message>
    <message>
        <source>the window meets later starts in the private folder %1 instead, recorded in %2</source>
        <translation>後からの起動は代わりに専用フォルダー %1 で受け付けます (%2 に記録)</translation>
    </message>
    <message>
        <source>another Loopsmith window listens on %1</source>
        <translation>別の Loopsmith ウィンドウが %1 で受け付けています</translation>
    </message>
</context>
<context>
    <name>loopsmith::mainform</name>
    <message>
        <source>2つ以上の画像を選択してください。</source>
        <translation>2つ以上の画像を選択してください。</translation>
    </message>
    <message>
        <source>OverWrite OK?</source>
        <translation>OverWrite OK?</translation>
    </message>
    <message>
        <source>The animation %1 was made; only its preview copy failed: %2</source>
        <translation>アニメーション %1 を作りました。プレビュー用の写しだけが失敗しました: %2</translation>
    </message>
    <message>
        <source>%1 frames, %2 bytes: %3</source>
        <translation>%1 フレーム、%2 バイト: %3</translation>
    </message>
    <message>
        <source>1 warning</source>
        <translation>警告 1 件</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>警告 %1 件</translation>
    </message>
    <message>
        <source>Make failed</source>
        <translation>Make に失敗しました</translation>
    </message>
    <message>
        <source>Make failed: %1</source>
        <translation>Make に失敗しました: %1</translation>
    </message>
    <message>
        <source>Add GIF files as frames</source>
        <translation>フレームにする GIF ファイルを追加</translation>
    </message>
    <message>
        <source>Save the animated GIF as</source>
        <translation>アニメーション GIF の保存先</translation>
    </message>
    <message>
        <source>Choose the drive (volume) to browse</source>
        <translation>見るドライブ (ボリューム) を選びます</translation>
    </message>
    <message>
        <source>Double-click a folder to show its GIF files</source>
        <translation>ダブルクリックでフォルダーを開き、その GIF ファイルを表示します</translation>
    </message>
    <message>
        <source>DoubleClick to Add List</source>
        <translation>DoubleClick to Add List</translation>
    </message>
    <message>
        <source>Each frame&apos;s delay in 1/100 s: click, Shift+click or Ctrl+click selects the frames a typed delay goes to</source>
        <translation>各フレームの表示時間 (1/100 秒)。クリック、Shift+クリック、Ctrl+クリックで、入力した値を書き込むフレームを選びます</translation>
    </message>
    <message>
        <source>DoubleClick to Remove</source>
        <translation>DoubleClick to Remove</translation>
    </message>
    <message>
        <source>確認（ｈｔｍ）</source>
        <translation>確認（ｈｔｍ）</translation>
    </message>
    <message>
        <source>After Make, show the animation in the browser over six backgrounds</source>
        <translation>Make の後、アニメーションを 6 色の背景の上でブラウザーに表示します</translation>
    </message>
    <message>
        <source>透過色</source>
        <translation>透過色</translation>
    </message>
    <message>
        <source>Give every frame a transparent colour</source>
        <translation>すべてのフレームに透過色を付けます</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>Each frame keeps the transparent colour that its own file declares</source>
        <translation>各フレームは自分のファイルが指定する透過色を使います</translation>
    </message>
    <message>
        <source>特定色</source>
        <translation>特定色</translation>
    </message>
    <message>
        <source>Every frame takes the colour index typed in the box beside as transparent</source>
        <translation>すべてのフレームで、右の欄に入力した色番号を透過色にします</translation>
    </message>
    <message>
        <source>Color Index</source>
        <translation>Color Index</translation>
    </message>
    <message>
        <source>Delay Time</source>
        <translation>Delay Time</translation>
    </message>
    <message>
        <source>The delay of the selected frames, in 1/100 s (Up, Down, Page Up, Page Down, Home, End: move through the frames, with Shift extending the selection; Ctrl+A: select every frame)</source>
        <translation>選んだフレームの表示時間 (1/100 秒)。Up、Down、Page Up、Page Down、Home、End でフレームを移動 (Shift と一緒で選択を広げる)、Ctrl+A ですべてのフレームを選択</translation>
    </message>
    <message>
        <source>Make</source>
        <translation>Make</translation>
    </message>
    <message>
        <source>Join the frames into one looping animated GIF</source>
        <translation>フレームをつないでループするアニメーション GIF を作ります</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Add GIF files chosen in a file dialog, each with the delay 100</source>
        <translation>ファイルダイアログで選んだ GIF ファイルを表示時間 100 で追加します</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Show the frames&apos; files on a page in the browser</source>
        <translation>フレームのファイルを一覧ページにしてブラウザーで表示します</translation>
    </message>
    <message>
        <source>List Clear</source>
        <translation>List Clear</translation>
    </message>
    <message>
        <source>Remove every frame from the list</source>
        <translation>リストのフレームをすべて削除します</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Open the help page</source>
        <translation>ヘルプページを開きます</translation>
    </message>
    <message>
        <source>END</source>
        <translation>END</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>ウィンドウを閉じます</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Undo the last change of the frame list</source>
        <translation>フレームリストの最後の変更を元に戻します</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>Make the change undone last again</source>
        <translation>最後に元に戻した変更をやり直します</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Remove the frame from the list</source>
        <translation>フレームをリストから削除します</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>上へ移動</translation>
    </message>
    <message>
        <source>Move the frame one place up</source>
        <translation>フレームを 1 つ上へ移動します</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>下へ移動</translation>
    </message>
    <message>
        <source>Move the frame one place down</source>
        <translation>フレームを 1 つ下へ移動します</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>Play the animation in a preview window</source>
        <translation>アニメーションをプレビューウィンドウで再生します</translation>
    </message>
    <message>
        <source>the %1 box&apos;s text &quot;%2&quot; is not a whole number from 0 to 255</source>
        <translation>「%1」の欄の「%2」は 0 から 255 の整数ではありません</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>破棄</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>ファイルもフォルダーもありません</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>アクセスが許可されていません</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>フォルダーです</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>it changed after it was read</source>
        <translation>読んだ後に変更されました</translation>
    </message>
    <message>
        <source>%1: not a GIF file</source>
        <translation>%1: GIF ファイルではありません</translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation>%1: ファイルがありません</translation>
    </message>
    <message>
        <source>%1: the folder holds no GIF file</source>
        <translation>%1: フォルダーに GIF ファイルがありません</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 を読めません: %2</translation>
    </message>
</context>
</TS>
