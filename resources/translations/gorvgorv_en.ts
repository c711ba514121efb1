<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Card</name>
    <message>
        <source>%1&#x3000;%2行目%3列目</source>
        <translation>%1, row %2, column %3</translation>
    </message>
    <message>
        <source>呼ばれた番号</source>
        <translation>called</translation>
    </message>
    <message>
        <source>選択中</source>
        <translation>selected</translation>
    </message>
    <message>
        <source>空き</source>
        <translation>open</translation>
    </message>
    <message>
        <source>%1&#x3000;%2番&#x3000;%3</source>
        <translation>%1, number %2, %3</translation>
    </message>
    <message>
        <source>%1行目</source>
        <translation>row %1</translation>
    </message>
    <message>
        <source>右上から左下の斜め</source>
        <translation>the diagonal from top right to bottom left</translation>
    </message>
    <message>
        <source>%1列目</source>
        <translation>column %1</translation>
    </message>
    <message>
        <source>左上から右下の斜め</source>
        <translation>the diagonal from top left to bottom right</translation>
    </message>
    <message>
        <source>%1&#x3000;%2のライン完成</source>
        <translation>%1, %2 complete</translation>
    </message>
    <message>
        <source>あなたのカード</source>
        <translation>Your card</translation>
    </message>
    <message>
        <source>相手のカード</source>
        <translation>Computer&apos;s card</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>gorvgorv: 書き込みエラーです（標準出力）
</source>
        <translation>gorvgorv: write error (standard output)
</translation>
    </message>
    <message>
        <source>gorvgorv: 不明な引数です: &apos;%1&apos;（--help で使い方を表示します）
</source>
        <translation>gorvgorv: unknown argument: &apos;%1&apos; (--help shows the usage)
</translation>
    </message>
    <message>
        <source>gorvgorv: &apos;%1&apos; と &apos;%2&apos; は一緒に使えません（--help で使い方を表示します）
</source>
        <translation>gorvgorv: &apos;%1&apos; and &apos;%2&apos; cannot be used together (--help shows the usage)
</translation>
    </message>
    <message>
        <source>gorvgorv: --import-history には読み込むファイル（標準入力なら -）が要ります（--help で使い方を表示します）
</source>
        <translation>gorvgorv: --import-history needs the file to read (- for standard input) (--help shows the usage)
</translation>
    </message>
    <message>
        <source>使い方: gorvgorv [--help | --version | --history | --import-history ファイル] [Qt のオプション]
数字ビンゴ GorvGorv を起動します。
  -h, --help  この説明を表示して終了します。
  --version   バージョンを表示して終了します。
  --history   これまでのゲームの記録を JSON Lines で出力して終了します。
  --import-history ファイル
              --history の出力（- は標準入力）から、履歴にないゲームを
              追加して終了します。
-style や -platform など Qt の標準オプションも使えます。
</source>
        <translation>Usage: gorvgorv [--help | --version | --history | --import-history FILE] [Qt options]
Starts the number bingo GorvGorv.
  -h, --help  shows this help and ends.
  --version   shows the version and ends.
  --history   writes the record of past games as JSON Lines and ends.
  --import-history FILE
              adds the games of a --history output (- for standard input)
              that the history does not hold yet, and ends.
Qt&apos;s standard options such as -style and -platform work too.
</translation>
    </message>
    <message numerus="yes">
        <source>gorvgorv: 履歴の %n ゲームは壊れているため書き出せませんでした（%1）
</source>
        <translation>
            <numerusform>gorvgorv: %n game of the history is damaged and could not be written (%1)
</numerusform>
            <numerusform>gorvgorv: %n games of the history are damaged and could not be written (%1)
</numerusform>
        </translation>
    </message>
    <message>
        <source>gorvgorv: %1、履歴を読めません（%2）
</source>
        <translation>gorvgorv: %1: the history cannot be read (%2)
</translation>
    </message>
    <message>
        <source>gorvgorv: %1 行目が長すぎるため（1 MiB を超えています）、そこで読み込みをやめました
</source>
        <translation>gorvgorv: line %1 is too long (over 1 MiB); reading stopped there
</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>フォルダです</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>ファイルではありません</source>
        <translation>not a file</translation>
    </message>
    <message>
        <source>読み取りが許可されていません</source>
        <translation>not allowed to read it</translation>
    </message>
    <message>
        <source>gorvgorv: 読み込めません: &apos;%1&apos;（%2）
</source>
        <translation>gorvgorv: cannot read &apos;%1&apos; (%2)
</translation>
    </message>
    <message>
        <source>gorvgorv: %1、履歴に追加できません（%2）。追加 %3
</source>
        <translation>gorvgorv: %1: nothing more can be added to the history (%2). Added %3
</translation>
    </message>
    <message>
        <source> ほか</source>
        <translation> and more</translation>
    </message>
    <message>
        <source>追加 %1、既存 %2、不採用 %3%4
</source>
        <translation>%1 added, %2 already there, %3 refused%4
</translation>
    </message>
    <message>
        <source>（%1 行目）</source>
        <translation> (lines %1)</translation>
    </message>
    <message>
        <source>gorvgorv: 記録を置くフォルダがありません（HOME が設定されていません）
</source>
        <translation>gorvgorv: no folder to keep the records in (HOME is not set)
</translation>
    </message>
    <message>
        <source>Qt のプラットフォーム「%1」がありません（使えるもの: %2）</source>
        <translation>Qt has no platform &quot;%1&quot; (available: %2)</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>ディスプレイを開けません（%1）</source>
        <translation>The display cannot be opened (%1)</translation>
    </message>
    <message>
        <source>表示先が設定されていません</source>
        <translation>no display is set</translation>
    </message>
    <message>
        <source>%1、%2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>gorvgorv: ディスプレイがありません（DISPLAY も WAYLAND_DISPLAY も設定されていません）
</source>
        <translation>gorvgorv: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)
</translation>
    </message>
    <message>
        <source>すでに起動されています。</source>
        <translation>GorvGorv is already running.</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>GorvGorv ヘルプ</source>
        <translation>GorvGorv Help</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>日本語</source>
        <extracomment>The name of the language of this file, in its own script, as the language menu lists it in every language: English, Français, ...</extracomment>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>ゲーム開始 →「Start」 ボタン<byte value="xd"/>配置変更   →「Ramdom」ボタン</source>
        <translation>New game → “Start” button<byte value="xd"/>New layout → “Random” button</translation>
    </message>
    <message>
        <source>対象マスをダブルクリックするか<byte value="xd"/>マス選択後、OKを押して下さい。</source>
        <translation>Double-click a cell, or<byte value="xd"/>select one and press OK.</translation>
    </message>
    <message>
        <source>相手の思考中……</source>
        <translation>The computer is thinking…</translation>
    </message>
    <message>
        <source>勝ち</source>
        <translation>Won</translation>
    </message>
    <message>
        <source>負け</source>
        <translation>Lost</translation>
    </message>
    <message>
        <source>引き分け</source>
        <translation>Draw</translation>
    </message>
    <message numerus="yes">
        <source>%n連勝</source>
        <translation>
            <numerusform>%n W</numerusform>
            <numerusform>%n W</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n連敗</source>
        <translation>
            <numerusform>%n L</numerusform>
            <numerusform>%n L</numerusform>
        </translation>
    </message>
    <message>
        <source>ほかのプログラムが履歴ファイルを使っているため</source>
        <translation>Another program is using the history file</translation>
    </message>
    <message>
        <source>ディスクがいっぱいのため</source>
        <translation>The disk is full</translation>
    </message>
    <message>
        <source>履歴ファイルへの書き込みに失敗したため</source>
        <translation>Writing to the history file failed</translation>
    </message>
    <message>
        <source>履歴ファイルに書き込めないため</source>
        <translation>The history file cannot be written</translation>
    </message>
    <message>
        <source>履歴ファイルの場所にファイルでないものがあるため</source>
        <translation>Something other than a file stands where the history file belongs</translation>
    </message>
    <message>
        <source>履歴ファイルが壊れているため</source>
        <translation>The history file is damaged</translation>
    </message>
    <message>
        <source>履歴ファイルが使えないため</source>
        <translation>The history file cannot be used</translation>
    </message>
    <message numerus="yes">
        <source>%1、%nゲームが履歴に書き込まれるのを待っています。</source>
        <translation>
            <numerusform>%1, so %n game is waiting to be written to the history.</numerusform>
            <numerusform>%1, so %n games are waiting to be written to the history.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>履歴ファイルが壊れていたため別名で残し（%1）、読めた%nゲームを新しいファイルに移しました。</source>
        <translation>
            <numerusform>The history file was damaged: it was kept under another name (%1), and the %n game that could be read went into a new one.</numerusform>
            <numerusform>The history file was damaged: it was kept under another name (%1), and the %n games that could be read went into a new one.</numerusform>
        </translation>
    </message>
    <message>
        <source>履歴ファイルが壊れていたため、別名で残して新しく始めました（%1）。</source>
        <translation>The history file was damaged: it was kept under another name and a new one begun (%1).</translation>
    </message>
    <message>
        <source>履歴ファイルの一部が壊れています。読めるゲームだけを表示しています。</source>
        <translation>Part of the history file is damaged. Only the games that can be read are shown.</translation>
    </message>
    <message>
        <source>記録ファイルが壊れていたため、壊れた部分を前回の写しから戻しました。壊れたファイルは %1 に残してあります。</source>
        <translation>The records file was damaged: its damaged parts were restored from the copy of the last write. The damaged file was kept as %1.</translation>
    </message>
    <message>
        <source>記録ファイルが壊れていたため、読めた記録だけを使います。一部の記録が正しくないかもしれません。壊れたファイルは %1 に残してあります。</source>
        <translation>The records file was damaged, and only the records that could be read are used; some of them may be wrong. The damaged file was kept as %1.</translation>
    </message>
    <message numerus="yes">
        <source>%nゲームを履歴にもほかの場所にも書き込めませんでした。いま終了すると、これらのゲームは失われます。終了しますか？</source>
        <translation>
            <numerusform>%n game could be written neither to the history nor anywhere else. If you end now, it will be lost. End anyway?</numerusform>
            <numerusform>%n games could be written neither to the history nor anywhere else. If you end now, they will be lost. End anyway?</numerusform>
        </translation>
    </message>
    <message>
        <source>（練習）</source>
        <translation> (practice)</translation>
    </message>
    <message>
        <source>設定初期化</source>
        <translation>Reset settings</translation>
    </message>
    <message>
        <source>全ての設定を初期化します。<byte value="xd"/>よろしいですか？</source>
        <translation>All settings will be reset.<byte value="xd"/>Are you sure?</translation>
    </message>
    <message>
        <source>インフォメーション情報表示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>各種情報が表示されます。</source>
        <translation>Shows what is happening in the game.</translation>
    </message>
    <message>
        <source>1～25の数字をランダムに配置します。</source>
        <translation>Lays out the numbers 1 to 25 at random.</translation>
    </message>
    <message>
        <source>選択した数値を確定します。</source>
        <translation>Calls the number selected.</translation>
    </message>
    <message>
        <source>ゲームを開始します。</source>
        <translation>Starts the game.</translation>
    </message>
    <message>
        <source>パネルをリセットします。</source>
        <translation>Resets the cards.</translation>
    </message>
    <message>
        <source>ゲームを終了します。</source>
        <translation>Ends the game.</translation>
    </message>
    <message>
        <source>ﾒﾆｭｰ</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>ｽﾀｰﾄ</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>ﾗﾝﾀﾞﾑ</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>中断</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>ﾘｾｯﾄ</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>End</translation>
    </message>
    <message>
        <source>ﾓｰﾄﾞ</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>勝利条件</source>
        <translation>Lines to win</translation>
    </message>
    <message numerus="yes">
        <source>%nﾗｲﾝ</source>
        <translation>
            <numerusform>%n line</numerusform>
            <numerusform>%n lines</numerusform>
        </translation>
    </message>
    <message>
        <source>ｵﾌﾟｼｮﾝ</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>勝敗表表示</source>
        <translation>Show records</translation>
    </message>
    <message>
        <source>設定ﾘｾｯﾄ</source>
        <translation>Reset settings</translation>
    </message>
    <message>
        <source>振り返り</source>
        <translation>Review</translation>
    </message>
    <message>
        <source>言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>（次回の起動から）</source>
        <translation>(after a restart)</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>ヘルプファイルが見つかりません。<byte value="xd"/></source>
        <translation>The help file cannot be found.<byte value="xd"/></translation>
    </message>
    <message>
        <source>ここから練習</source>
        <translation>Practise</translation>
    </message>
    <message>
        <source>対戦中のゲームを中断して練習を始めますか？</source>
        <translation>Stop the game being played and start practising?</translation>
    </message>
    <message>
        <source>相手は%1番を選択しました。</source>
        <translation>The computer called %1.</translation>
    </message>
    <message>
        <source>相手は%1番を選択しました。<byte value="xd"/>あなたの番です。</source>
        <translation>The computer called %1.<byte value="xd"/>Your turn.</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message>
        <source>勝敗表</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>連勝/連敗記録</source>
        <translation>Streaks</translation>
    </message>
    <message>
        <source>連勝</source>
        <translation>Won</translation>
    </message>
    <message>
        <source>連敗</source>
        <translation>Lost</translation>
    </message>
    <message>
        <source>現在</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>999連勝</source>
        <translation>999 W</translation>
    </message>
    <message>
        <source>勝</source>
        <translation>W</translation>
    </message>
    <message>
        <source>負</source>
        <translation>L</translation>
    </message>
    <message>
        <source>分</source>
        <translation>D</translation>
    </message>
    <message>
        <source>勝率</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>総合成績</source>
        <translation>Overall</translation>
    </message>
    <message>
        <source>レベル別</source>
        <translation>By level</translation>
    </message>
    <message>
        <source>ライン別</source>
        <translation>By lines</translation>
    </message>
    <message>
        <source> １Line</source>
        <translation> 1 line</translation>
    </message>
    <message>
        <source> ２Lines</source>
        <translation> 2 Lines</translation>
    </message>
    <message>
        <source> ３Lines</source>
        <translation> 3 Lines</translation>
    </message>
    <message>
        <source> ４Lines</source>
        <translation> 4 Lines</translation>
    </message>
    <message>
        <source> ５Lines</source>
        <translation> 5 Lines</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>すいません、バグのようです。連絡ください。</source>
        <translation>Sorry, this looks like a bug. Please let us know.</translation>
    </message>
    <message>
        <source>勝敗表初期化</source>
        <translation>Clear records</translation>
    </message>
    <message>
        <source>勝敗表の全てをクリアします。<byte value="xd"/>よろしいですか？</source>
        <translation>All records will be cleared.<byte value="xd"/>Are you sure?</translation>
    </message>
</context>
<context>
    <name>Review</name>
    <message>
        <source>振り返りのモジュールが見つかりません。</source>
        <translation>The review module cannot be found.</translation>
    </message>
    <message>
        <source>振り返りのモジュールを読み込めません（%1）。</source>
        <translation>The review module cannot be loaded (%1).</translation>
    </message>
    <message>
        <source>振り返りのモジュールがこのプログラムのものではありません（%1）。</source>
        <translation>The review module does not belong to this program (%1).</translation>
    </message>
    <message numerus="yes">
        <source>%nﾗｲﾝ</source>
        <translation>
            <numerusform>%n line</numerusform>
            <numerusform>%n lines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n手</source>
        <translation>
            <numerusform>%n call</numerusform>
            <numerusform>%n calls</numerusform>
        </translation>
    </message>
    <message>
        <source>ゲーム（古い順）</source>
        <translation>Games (oldest first)</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Played</translation>
    </message>
    <message>
        <source>レベル</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>ライン</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>手数</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>ゲーム開始時のカードです。<byte value="xd"/>→キーで一手ずつ進みます。</source>
        <translation>The cards as the game began.<byte value="xd"/>The → key goes on call by call.</translation>
    </message>
    <message>
        <source>相手がカードを組み替えました。</source>
        <translation>The computer rebuilt its card.</translation>
    </message>
    <message>
        <source>あなたは%1番を選択しました。</source>
        <translation>You called %1.</translation>
    </message>
    <message>
        <source>ゲーム開始</source>
        <translation>Start of the game</translation>
    </message>
    <message>
        <source>&#x3000;&#x3000;&#x3000;相手のカードの組み替え</source>
        <translation>      The computer rebuilds its card</translation>
    </message>
    <message>
        <source>振り返り</source>
        <translation>Review</translation>
    </message>
    <message>
        <source>ゲーム</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>成績の推移</source>
        <translation>Results over time</translation>
    </message>
    <message>
        <source>上達</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>最初の手順に戻ります。(Home)</source>
        <translation>Goes back to the first step. (Home)</translation>
    </message>
    <message>
        <source>一手戻ります。(←)</source>
        <translation>Goes back one call. (←)</translation>
    </message>
    <message>
        <source>一手進みます。(→)</source>
        <translation>Goes on one call. (→)</translation>
    </message>
    <message>
        <source>最後の手順に進みます。(End)</source>
        <translation>Goes on to the last step. (End)</translation>
    </message>
    <message>
        <source>解析の進み具合</source>
        <translation>Analysis progress</translation>
    </message>
    <message>
        <source>ここから練習</source>
        <translation>Practise</translation>
    </message>
    <message>
        <source>この局面から、メインウィンドウで続きを練習します。(P)</source>
        <translation>Plays on from this position in the main window, as practice. (P)</translation>
    </message>
    <message>
        <source>ここから練習(&amp;P)</source>
        <translation>&amp;Practise from here</translation>
    </message>
    <message>
        <source>手順</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>手順の一覧</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>過去のゲーム</source>
        <translation>Past games</translation>
    </message>
    <message>
        <source>レベルで絞り込む</source>
        <translation>Filter by level</translation>
    </message>
    <message>
        <source>全レベル</source>
        <translation>All levels</translation>
    </message>
    <message>
        <source>ライン数で絞り込む</source>
        <translation>Filter by lines</translation>
    </message>
    <message>
        <source>全ライン</source>
        <translation>All lines</translation>
    </message>
    <message>
        <source>練習も表示</source>
        <translation>Show practice</translation>
    </message>
    <message>
        <source>敗着</source>
        <extracomment>The losing move: in a lost game, the call that gave up the most.</extracomment>
        <translation>Losing call</translation>
    </message>
    <message>
        <source>大悪手</source>
        <extracomment>A blunder: 20 points or more given up.</extracomment>
        <translation>Blunder</translation>
    </message>
    <message>
        <source>悪手</source>
        <extracomment>A mistake: 10 to 20 points given up.</extracomment>
        <translation>Mistake</translation>
    </message>
    <message>
        <source>疑問手</source>
        <extracomment>A dubious call: 5 to 10 points given up.</extracomment>
        <translation>Dubious</translation>
    </message>
    <message>
        <source>あなたの選択 %1番でそろって勝ち</source>
        <translation>Your call %1 completes your lines: a win</translation>
    </message>
    <message>
        <source>あなたの選択 %1番でそろう（相手も同時なら引き分け %2%）</source>
        <translation>Your call %1 completes your lines (draw: %2%)</translation>
    </message>
    <message>
        <source>あなたの選択 %1番 勝算 %2%、最善の手</source>
        <translation>You called %1 (%2 %): a best call</translation>
    </message>
    <message>
        <source>あなたの選択 %1番 勝算 %2%、最善 %3番 %4%</source>
        <translation>You called %1 (%2 %); best %3 (%4 %)</translation>
    </message>
    <message>
        <source>この対局の勝算の推移</source>
        <translation>This game&apos;s chances over its calls</translation>
    </message>
    <message>
        <source>最善の手</source>
        <translation>Best call</translation>
    </message>
    <message>
        <source>あなたの選択</source>
        <translation>Your call</translation>
    </message>
    <message>
        <source>疑問手・悪手</source>
        <translation>Mistakes</translation>
    </message>
    <message>
        <source>表示中の手</source>
        <translation>Call shown</translation>
    </message>
    <message>
        <source>手目</source>
        <extracomment>The chart&apos;s x axis: the count of the calls of the game, the player&apos;s and the computer&apos;s.</extracomment>
        <translation>Call</translation>
    </message>
    <message>
        <source>勝算</source>
        <extracomment>The chart&apos;s y axis: the player&apos;s chances of winning, in per cent.</extracomment>
        <translation>Chance</translation>
    </message>
    <message numerus="yes">
        <source>%n回の選択で、最善との差は合わせて%1点</source>
        <translation>
            <numerusform>%n call, %1 points behind the best in all</numerusform>
            <numerusform>%n calls, %1 points behind the best in all</numerusform>
        </translation>
    </message>
    <message>
        <source>履歴のクリア</source>
        <translation>Clear history</translation>
    </message>
    <message>
        <source>振り返りの履歴を全て消去します。勝敗表はそのままです。</source>
        <translation>Deletes the review&apos;s whole history. The records stay as they are.</translation>
    </message>
    <message>
        <source>レベル別の勝率の推移</source>
        <translation>Win rates by level over time</translation>
    </message>
    <message>
        <source>決着までの手数</source>
        <translation>Calls to a verdict</translation>
    </message>
    <message>
        <source>勝率（％）</source>
        <translation>Win rate (%)</translation>
    </message>
    <message>
        <source>1手あたりの損失の推移</source>
        <translation>Loss per call over time</translation>
    </message>
    <message>
        <source>損失（点）</source>
        <translation>Loss (points)</translation>
    </message>
    <message numerus="yes">
        <source>勝率の推移（%nゲーム）&lt;br&gt;（レベル別、直近%2ゲーム、引き分けを除く）</source>
        <translation>
            <numerusform>Win rates (%n game)&lt;br&gt;(by level, last %2 games, draws left out)</numerusform>
            <numerusform>Win rates (%n games)&lt;br&gt;(by level, last %2 games, draws left out)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>決着までの手数（%nゲーム）&lt;br&gt;（両者の呼んだ数、直近%2ゲームの平均）</source>
        <translation>
            <numerusform>Calls to a verdict (%n game)&lt;br&gt;(calls by both, mean of the last %2)</numerusform>
            <numerusform>Calls to a verdict (%n games)&lt;br&gt;(calls by both, mean of the last %2)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%nゲーム、平均%1手</source>
        <translation>
            <numerusform>%n game, %1 calls on average</numerusform>
            <numerusform>%n games, %1 calls on average</numerusform>
        </translation>
    </message>
    <message>
        <source>振り返りの履歴にゲームがありません。</source>
        <translation>The review&apos;s history holds no games.</translation>
    </message>
    <message numerus="yes">
        <source>振り返りの履歴：%1〜%2の%nゲーム（勝敗表のクリアでは消えません）</source>
        <translation>
            <numerusform>Review history: %n game, %1 to %2 (clearing the records keeps them)</numerusform>
            <numerusform>Review history: %n games, %1 to %2 (clearing the records keeps them)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>振り返りの履歴の全て（%nゲーム、解析%1件）を消去します。<byte value="xd"/>勝敗表はそのままです。よろしいですか？</source>
        <translation>
            <numerusform>The review&apos;s whole history (%n game, %1 analyses) will be deleted.<byte value="xd"/>The records stay as they are. Are you sure?</numerusform>
            <numerusform>The review&apos;s whole history (%n games, %1 analyses) will be deleted.<byte value="xd"/>The records stay as they are. Are you sure?</numerusform>
        </translation>
    </message>
    <message>
        <source>、履歴を消去できません。</source>
        <translation>: the history cannot be deleted.</translation>
    </message>
    <message>
        <source>コンピュータの番が終わってから、もう一度お試しください。</source>
        <translation>Please try again once the computer&apos;s turn is over.</translation>
    </message>
    <message>
        <source>振り返るゲームがありません。</source>
        <translation>There is no game to review.</translation>
    </message>
    <message>
        <source>条件に合うゲームがありません。</source>
        <translation>No game matches the filter.</translation>
    </message>
    <message>
        <source>この手で呼ばれた番号</source>
        <translation>called at this step</translation>
    </message>
    <message>
        <source>勝算 %1%</source>
        <translation>chances %1%</translation>
    </message>
    <message>
        <source>解析中…</source>
        <translation>Analysing…</translation>
    </message>
    <message>
        <source>決着した局面からは練習できません。</source>
        <translation>No practice from a decided position.</translation>
    </message>
    <message>
        <source>相手の番の局面からは練習できません。あなたの番の局面を選んでください。</source>
        <translation>No practice from the computer&apos;s turn: choose a step where you were to call.</translation>
    </message>
    <message>
        <source>手順&#x3000;%1／%2</source>
        <translation>Step %1/%2</translation>
    </message>
    <message>
        <source>%1手目&#x3000;相手&#x3000;&#x3000;%2番</source>
        <translation>Call %1  COM  %2</translation>
    </message>
    <message>
        <source>%1手目&#x3000;あなた&#x3000;%2番</source>
        <translation>Call %1  You  %2</translation>
    </message>
    <message>
        <source>最初の手順に戻ります</source>
        <translation>Goes back to the first step</translation>
    </message>
    <message>
        <source>一手戻ります</source>
        <translation>Goes back one call</translation>
    </message>
    <message>
        <source>一手進みます</source>
        <translation>Goes on one call</translation>
    </message>
    <message>
        <source>最後の手順に進みます</source>
        <translation>Goes on to the last step</translation>
    </message>
    <message>
        <source>%1&#x3000;解析したゲームなし</source>
        <translation>%1 no games analysed</translation>
    </message>
    <message numerus="yes">
        <source>%1&#x3000;%n点</source>
        <translation>
            <numerusform>%1 %n point</numerusform>
            <numerusform>%1 %n points</numerusform>
        </translation>
    </message>
    <message>
        <source>直近の損失&#x3000;%1、%2、%3</source>
        <extracomment>The three levels&apos; latest figures, EASY, NORMAL and HARD.</extracomment>
        <translation>Latest loss: %1, %2, %3</translation>
    </message>
    <message>
        <source>%1&#x3000;ゲームなし</source>
        <translation>%1 no games</translation>
    </message>
    <message>
        <source>%1&#x3000;%2％</source>
        <translation>%1 %2%</translation>
    </message>
    <message>
        <source>直近の勝率&#x3000;%1、%2、%3</source>
        <extracomment>The three levels&apos; latest figures, EASY, NORMAL and HARD.</extracomment>
        <translation>Latest win rate: %1, %2, %3</translation>
    </message>
    <message>
        <source>%1&#x3000;%2％、最善</source>
        <extracomment>A step of the list with the call&apos;s chances, whether it was the best, and its grade.</extracomment>
        <translation>%1  %2%, best</translation>
    </message>
    <message>
        <source>%1&#x3000;%2％、最善&#x3000;%3</source>
        <translation>%1  %2%, best %3</translation>
    </message>
    <message>
        <source>%1&#x3000;%2％&#x3000;%3</source>
        <translation>%1  %2% %3</translation>
    </message>
    <message>
        <source>%1
%2&#x3000;%3&#x3000;%4&#x3000;%5</source>
        <extracomment>The game shown: its date, then its level, lines, result and calls.</extracomment>
        <translation>%1
%2 %3 %4 %5</translation>
    </message>
    <message>
        <source>勝算 %1%、あなたの選択、最善</source>
        <translation>chances %1%, your call, best</translation>
    </message>
    <message>
        <source>勝算 %1%、あなたの選択</source>
        <translation>chances %1%, your call</translation>
    </message>
    <message>
        <source>勝算 %1%、最善</source>
        <translation>chances %1%, best</translation>
    </message>
    <message>
        <source>相手&#x3000;%1／%2ライン</source>
        <translation>COM %1/%2 lines</translation>
    </message>
    <message>
        <source>あなた&#x3000;%1／%2ライン</source>
        <translation>You %1/%2 lines</translation>
    </message>
    <message>
        <source>%1&#x3000;%2</source>
        <comment>two lines of a step</comment>
        <extracomment>Two parts of what a screen reader reads, one after the other.
----------
What a screen reader reads of the slider: where it stands, what happened there, and the coach&apos;s words (%3, maybe empty).</extracomment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1&#x3000;%2&#x3000;%3</source>
        <comment>the step, the lines of each card</comment>
        <translation>%1, %2, %3</translation>
    </message>
    <message>
        <source>%1&#x3000;%2</source>
        <comment>where, what happened</comment>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>%1&#x3000;%2&#x3000;%3</source>
        <comment>where, what happened, the coach</comment>
        <translation>%1. %2 %3</translation>
    </message>
    <message>
        <source>引き分けのゲームです</source>
        <translation>A drawn game</translation>
    </message>
    <message>
        <source>運に負けたゲームです</source>
        <extracomment>A lost game whose calls were near the best: the computer&apos;s calls decided it.</extracomment>
        <translation>A game lost to luck</translation>
    </message>
    <message>
        <source>この負けは %1手目の%2が大きかった</source>
        <extracomment>%1 the count of the call that lost the most, %2 its grade.</extracomment>
        <translation>Call %1 (%2) cost this game the most</translation>
    </message>
    <message>
        <source>小さな損失が重なった負けです</source>
        <translation>A game lost to many small losses</translation>
    </message>
    <message>
        <source>よい手で勝ちました</source>
        <translation>A game won with good calls</translation>
    </message>
    <message>
        <source>疑問手 %1、悪手 %2、大悪手 %3、敗着 %4</source>
        <translation>Dubious %1, mistakes %2, blunders %3, losing call %4</translation>
    </message>
    <message>
        <source>幸運 %1点</source>
        <extracomment>A computer&apos;s call that moved the player&apos;s chance by this many points, up or down.</extracomment>
        <translation>Lucky %1</translation>
    </message>
    <message>
        <source>不運 %1点</source>
        <translation>Unlucky %1</translation>
    </message>
    <message>
        <source>%1&#x3000;&#x3000;%2</source>
        <extracomment>A computer&apos;s step of the list and how it moved the player&apos;s chance.</extracomment>
        <translation>%1  %2</translation>
    </message>
    <message numerus="yes">
        <source>勝ちましたが、%1手目の%2で %n点損をしています</source>
        <extracomment>%1 the count of the call that lost the most, %2 its grade, %n the points it lost.</extracomment>
        <translation>
            <numerusform>Won, though call %1 (%2) gave up %n point</numerusform>
            <numerusform>Won, though call %1 (%2) gave up %n points</numerusform>
        </translation>
    </message>
    <message>
        <source>開始時の勝算 %1%、結果 %2</source>
        <extracomment>The game&apos;s summary: the chance at the first call and the result.</extracomment>
        <translation>Chances at the start %1%, result: %2</translation>
    </message>
    <message numerus="yes">
        <source>あなたの手の損失 %n点、運 %1点</source>
        <extracomment>%n points the player&apos;s calls gave up against the best, %1 the points luck moved.</extracomment>
        <translation>
            <numerusform>Your calls gave up %n point; luck: %1</numerusform>
            <numerusform>Your calls gave up %n points; luck: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>得点率（勝ち 1、引き分け ½）と運を除いた得点率（開始時の勝算 − あなたの手の損失）、解析したゲーム、± は 95% の幅</source>
        <translation>Score rate (a win 1, a draw ½) and the score rate without luck (the chances at the start less what your calls gave up), over analysed games; ± is the 95% band</translation>
    </message>
    <message>
        <source>運を除いた得点率</source>
        <translation>Without luck</translation>
    </message>
    <message>
        <source>得点率</source>
        <translation>Score rate</translation>
    </message>
    <message>
        <source>上から%1行目の横のライン</source>
        <translation>row %1 from the top</translation>
    </message>
    <message>
        <source>左から%1列目の縦のライン</source>
        <translation>column %1 from the left</translation>
    </message>
    <message>
        <source>右上から左下への斜めのライン</source>
        <translation>diagonal from top right to bottom left</translation>
    </message>
    <message>
        <source>左上から右下への斜めのライン</source>
        <translation>diagonal from top left to bottom right</translation>
    </message>
    <message>
        <source>%1番なら、その場でそろって勝ちでした。</source>
        <translation>%1 would have completed your lines and won at once.</translation>
    </message>
    <message>
        <source>この番号で、相手が作りかけていた%1がそろいました。</source>
        <translation>This number completed the computer&apos;s %1, which it was building.</translation>
    </message>
    <message>
        <source>この番号は、相手が作りかけていた%1にも印を付け、あと%2つにしました。</source>
        <extracomment>%1 a line of the computer&apos;s card, %2 its cells left open.</extracomment>
        <translation>This number also marked the computer&apos;s %1, which it was building: %2 left.</translation>
    </message>
    <message>
        <source>この番号の%1も、相手があと%2つでそろうのには間に合いません。</source>
        <extracomment>%1 the player&apos;s fullest line through the call, %2 the numbers the computer needs.</extracomment>
        <translation>Even your %1 through this number cannot be completed before the computer, %2 from winning.</translation>
    </message>
    <message>
        <source>最善の%1番なら、%2がそろいました。</source>
        <translation>The best call, %1, would have completed your %2.</translation>
    </message>
    <message>
        <source>最善の%1番なら、%2があと%3つになりました。</source>
        <translation>The best call, %1, would have left your %2 %3 short.</translation>
    </message>
    <message>
        <source>悪手をやり直す(&amp;R)</source>
        <translation>&amp;Retry the mistakes</translation>
    </message>
    <message>
        <source>%1手目をやり直します。もっとよい番号を選んでください（答え: A）</source>
        <translation>Call %1 again: choose a better number (answer: A)</translation>
    </message>
    <message>
        <source>%1（次の悪手: R）</source>
        <translation>%1 (next mistake: R)</translation>
    </message>
    <message>
        <source>解析が終わってから、やり直せます。</source>
        <translation>The mistakes can be retried once the analysis is done.</translation>
    </message>
    <message>
        <source>やり直す悪手は、これで全部です。</source>
        <translation>No more mistakes to retry.</translation>
    </message>
    <message>
        <source>このゲームに、やり直す悪手はありません。</source>
        <translation>This game has no mistake to retry.</translation>
    </message>
    <message>
        <source>%1番は最善です</source>
        <translation>%1 is a best call</translation>
    </message>
    <message numerus="yes">
        <source>%1番では、まだ%n点損です</source>
        <extracomment>A retried call that still gives up %n points against the best.</extracomment>
        <translation>
            <numerusform>%1 still gives up %n point</numerusform>
            <numerusform>%1 still gives up %n points</numerusform>
        </translation>
    </message>
    <message>
        <source>最善は%1番でした</source>
        <translation>The best call was %1</translation>
    </message>
    <message numerus="yes">
        <source>%1&#x3000;解析したゲームが10に満たない（%nゲーム）</source>
        <translation>
            <numerusform>%1: fewer than 10 games analysed (%n game)</numerusform>
            <numerusform>%1: fewer than 10 games analysed (%n games)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>1手あたりの損失（%2ゲームのうち解析した%nゲーム）&lt;br&gt;（最善の手との勝算の差の平均、解析が10ゲームに満たないレベルは線なし）</source>
        <translation>
            <numerusform>Loss per call (%n of %2 games analysed)&lt;br&gt;(mean gap in chances to the best call; no line for a level with fewer than 10 analysed)</numerusform>
            <numerusform>Loss per call (%n of %2 games analysed)&lt;br&gt;(mean gap in chances to the best call; no line for a level with fewer than 10 analysed)</numerusform>
        </translation>
    </message>
    <message>
        <source>閉じているときも過去のゲームを解析する(&amp;W)</source>
        <translation>&amp;Weigh past games while closed too</translation>
    </message>
    <message numerus="yes">
        <source>過去のゲームの解析：残り%nゲーム（一時停止中）</source>
        <extracomment>How many of the player&apos;s past games the coach has still to weigh.</extracomment>
        <translation>
            <numerusform>Weighing past games: %n game left (paused)</numerusform>
            <numerusform>Weighing past games: %n games left (paused)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>過去のゲームを解析しています：残り%nゲーム</source>
        <translation>
            <numerusform>Weighing past games: %n game left</numerusform>
            <numerusform>Weighing past games: %n games left</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Version</name>
    <message>
        <source>バージョン情報&#x3000;GORV × GORV</source>
        <translation>About GORV × GORV</translation>
    </message>
    <message>
        <source>作品名: GorvGorv</source>
        <translation>Game: GorvGorv</translation>
    </message>
    <message>
        <source>制作: GorvGorv 開発チーム</source>
        <translation>Made by: GorvGorv team</translation>
    </message>
    <message>
        <source>企画: GorvGorv 企画室</source>
        <translation>By the GorvGorv office</translation>
    </message>
    <message>
        <source>けいちゃん、ありがとう</source>
        <translation>With thanks to Kei</translation>
    </message>
</context>
</TS>
