<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>transfold::app::FormMain</name>
    <message>
        <source>Drawn again first: the masters, the effect or the step count had changed since the last Draw</source>
        <translation>先に描き直しました：前回の Draw の後でマスター、効果またはステップ数が変わっていました</translation>
    </message>
    <message>
        <source>Convert Bmp to Png: off, the converter bmp2png is not beside Transfold</source>
        <translation>Convert Bmp to Png：変換プログラム bmp2png が Transfold と同じフォルダーにないため使えません</translation>
    </message>
    <message>
        <source>Save Frames To</source>
        <translation>フレームの保存先</translation>
    </message>
    <message>
        <source>/fade**.bmp  に保存しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files written</source>
        <translation>%1 個のファイルを書き出しました</translation>
    </message>
    <message>
        <source>%1 does not exist yet: SAVE makes it</source>
        <translation>%1 はまだありません：SAVE で作られます</translation>
    </message>
    <message>
        <source>%1: the desktop could not open it (%2)</source>
        <translation>%1：デスクトップで開けませんでした（%2）</translation>
    </message>
    <message>
        <source>%1: the desktop has no file manager to open it</source>
        <translation>%1：開くためのファイルマネージャーがデスクトップにありません</translation>
    </message>
    <message>
        <source>Export Animation</source>
        <translation>アニメーションの書き出し</translation>
    </message>
    <message>
        <source>Animations</source>
        <translation>アニメーション</translation>
    </message>
    <message>
        <source>%1: not written; an animation&apos;s name ends in %2</source>
        <translation>%1：書き出していません。アニメーションの名前は %2 で終わります</translation>
    </message>
    <message>
        <source>%1 frames of %2 x %3, looping</source>
        <translation>%2 x %3 の %1 コマ、繰り返し再生</translation>
    </message>
    <message>
        <source>not found ConvertBaseFile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: cannot delete the old PNG file (%2)</source>
        <translation>%1：古い PNG ファイルを削除できません（%2）</translation>
    </message>
    <message>
        <source>BMP to PNG: PNG files written: %1</source>
        <translation>BMP to PNG：PNG ファイルを %1 個書き出しました</translation>
    </message>
    <message>
        <source>BMP to PNG: GIF files written: %1</source>
        <translation>BMP to PNG：GIF ファイルを %1 個書き出しました</translation>
    </message>
    <message>
        <source>BMP to PNG: no files written</source>
        <translation>BMP to PNG：書き出したファイルはありません</translation>
    </message>
    <message>
        <source>BMP to PNG: the converter could not start</source>
        <translation>BMP to PNG：変換プログラムを起動できませんでした</translation>
    </message>
    <message>
        <source>BMP to PNG: the converter crashed</source>
        <translation>BMP to PNG：変換プログラムが異常終了しました</translation>
    </message>
    <message>
        <source>BMP to PNG failed (exit status %1)</source>
        <translation>BMP to PNG に失敗しました（終了コード %1）</translation>
    </message>
    <message>
        <source>Text2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FontColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BackColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#RRGGBB: type the colour, Enter takes it, Esc keeps the old one</source>
        <translation>#RRGGBB：色を入力し、Enter で決定、Esc で元の色のまま</translation>
    </message>
    <message>
        <source>Frame4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BitMaps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitmap View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BMP to PNG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert Bmp to Png</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>END</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to Bitmap file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draw image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MODE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Frames To…</source>
        <translation>フレームの保存先…</translation>
    </message>
    <message>
        <source>Open Frames Folder</source>
        <translation>フレームのフォルダーを開く</translation>
    </message>
    <message>
        <source>Export Animation…</source>
        <translation>アニメーションの書き出し…</translation>
    </message>
    <message>
        <source>Start Afresh</source>
        <translation>最初の状態に戻す</translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>preview %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The kept settings were not used: %1. The window opens as at its first start, and that file is left as it is.</source>
        <translation>保存された設定は使いませんでした：%1。初めて起動したときの状態で開き、そのファイルはそのままにします。</translation>
    </message>
    <message>
        <source>%1: these settings could not be used and start as at a first start:</source>
        <translation>%1：次の設定は使えなかったため、初めて起動したときの値にしました：</translation>
    </message>
    <message>
        <source>masters/font = %1 (not installed)</source>
        <translation>masters/font = %1（インストールされていません）</translation>
    </message>
    <message>
        <source>The settings were not kept: %1</source>
        <translation>設定を保存できませんでした：%1</translation>
    </message>
    <message>
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>参照…</translation>
    </message>
    <message>
        <source>as drawn</source>
        <translation>描いたまま</translation>
    </message>
    <message>
        <source>default: 2 s ends, 0.1 s steps</source>
        <translation>既定: 両端 2 秒、途中 0.1 秒</translation>
    </message>
    <message>
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Bounce (A … B … A)</source>
        <translation>往復 (A … B … A)</translation>
    </message>
    <message>
        <source>Smallest file (takes longer, the same frames)</source>
        <translation>最小のファイル (時間をかけて、コマはそのまま)</translation>
    </message>
    <message>
        <source>Lossless (every pixel kept)</source>
        <translation>可逆 (画素はそのまま)</translation>
    </message>
    <message>
        <source>Lossy WebP makes captions larger and worse: at 1280 px --quality 80 gives 615 KB at 20–29 dB against 143 KB lossless</source>
        <translation>非可逆の WebP では字幕が大きく、粗くなります: 1280 px で品質 80 は 615 KB、20–29 dB (可逆なら 143 KB)</translation>
    </message>
    <message>
        <source>none (the effect)</source>
        <translation>なし (効果のまま)</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>ファイル:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>形式:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大きさ:</translation>
    </message>
    <message>
        <source>Delay (every frame):</source>
        <translation>表示時間 (全コマ):</translation>
    </message>
    <message>
        <source>Hold (first and last, at least):</source>
        <translation>両端の表示 (最短):</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>品質:</translation>
    </message>
    <message>
        <source>Luma picture for the wipe:</source>
        <translation>ワイプの濃淡画像:</translation>
    </message>
    <message>
        <source>Choose a Luma Picture</source>
        <translation>ワイプの濃淡画像を選ぶ</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>画像ファイル</translation>
    </message>
    <message>
        <source>%1 frames, playing %2 s</source>
        <translation>%1 コマ、一巡 %2 秒</translation>
    </message>
    <message>
        <source>Picture</source>
        <comment>the menu</comment>
        <translation>画像</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>引き伸ばし</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>全体を収める</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>全面を埋める</translation>
    </message>
</context>
</TS>
