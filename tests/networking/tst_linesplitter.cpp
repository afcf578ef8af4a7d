/*
 * Checks which pieces LineSplitter takes from a text-mode socket and where cutLength() ends a byte
 * array. Before each test function and each data row, init() builds a fresh connected pair: the
 * test writes to m_peer and the splitter reads from m_client. The input has to be buffered at
 * m_client before next() is called, because the result depends on what has arrived by then.
 */
#include "linesplitter.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

using Pieces = QList<QByteArray>;

// The splitter on a real socket in text mode, fed by a peer socket over 127.0.0.1.
class TestLineSplitter : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Without a port argument the system picks a free one. cleanup() has to close the server
        // again, since listen() fails on a server that is already listening.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        m_client.reset(new QTcpSocket);
        m_client->connectToHost(QHostAddress::LocalHost, m_server.serverPort(), QIODevice::ReadWrite | QIODevice::Text);
        QVERIFY(m_client->waitForConnected(5000));
        QVERIFY(m_server.waitForNewConnection(5000));
        // The pending socket is a child of the server. Holding it here deletes it in cleanup(),
        // before the server could, and so it is deleted once.
        m_peer.reset(m_server.nextPendingConnection());
        QVERIFY(m_peer);
    }

    void cleanup()
    {
        m_peer.reset();
        m_client.reset();
        m_server.close();
    }

    // Every row: the input, all of it buffered, and each piece that next() gives, then nothing.
    void pieces_data()
    {
        QTest::addColumn<int>("cap");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<Pieces>("expected");

        QTest::newRow("whole lines, CR LF folded") << 16 << true << QByteArray("ab\r\ncd\n\n") << Pieces{"ab\n", "cd\n", "\n"};
        QTest::newRow("CR inside a line kept") << 16 << true << QByteArray("b\rc\n") << Pieces{"b\rc\n"};
        QTest::newRow("line of the cap whole") << 8 << true << QByteArray("1234567\n") << Pieces{"1234567\n"};
        QTest::newRow("longer line buffered whole") << 8 << true << QByteArray("123456789abc\n")
                                                    << Pieces{"12345678", "9abc\n"};
        // The first 8 of 11 bytes come out; "901" stays buffered, being under the cap and without
        // a line end.
        QTest::newRow("the cap without a line end") << 8 << true << QByteArray("12345678901") << Pieces{"12345678"};
        QTest::newRow("under the cap without a line end") << 8 << true << QByteArray("1234567") << Pieces{};
        // The first 8 bytes end in CR, which may belong to a line feed behind it. The cut falls
        // back to 7, and the CR LF left over is then folded to a single "\n".
        QTest::newRow("CR at the cut waits for its line feed") << 8 << true << QByteArray("1234567\r\nz\n")
                                                               << Pieces{"1234567", "\n", "z\n"};
        QTest::newRow("three-byte character not split") << 8 << true << QByteArray("abcdef\xe2\x82\xacgh\n")
                                                        << Pieces{"abcdef", "\xe2\x82\xacgh\n"};
        // The 8-byte window holds "abcde" and three of the character's four bytes, so the cut
        // moves back to 5 and the next piece starts with the whole character.
        QTest::newRow("four-byte character not split") << 8 << true << QByteArray("abcde\xf0\x9f\x98\x80\n")
                                                       << Pieces{"abcde", "\xf0\x9f\x98\x80\n"};
        QTest::newRow("character complete at the cut") << 8 << true << QByteArray("abcde\xe2\x82\xacxyz\n")
                                                       << Pieces{"abcde\xe2\x82\xac", "xyz\n"};
        QTest::newRow("Latin-1 cut at the cap") << 8 << false << QByteArray("abcdef\xe2\x82\xacgh\n")
                                                << Pieces{"abcdef\xe2\x82", "\xacgh\n"};
        // Continuation bytes without a lead byte must not move the cut back to 0, or no piece
        // would ever come. Eight come out and the ninth stays.
        QTest::newRow("stray continuation bytes cut at the cap") << 8 << true << QByteArray("\x80\x80\x80\x80\x80\x80\x80\x80\x80")
                                                                 << Pieces{"\x80\x80\x80\x80\x80\x80\x80\x80"};
    }

    void pieces()
    {
        QFETCH(int, cap);
        QFETCH(bool, utf8);
        QFETCH(QByteArray, input);
        QFETCH(Pieces, expected);

        m_peer->write(input);
        // Waiting for all bytes keeps the pieces independent of how TCP delivers them. The count
        // is of raw bytes: the first row waits for 8, though its folded pieces hold 7.
        QTRY_COMPARE(m_client->bytesAvailable(), qint64(input.size()));
        const LineSplitter splitter(cap);
        Pieces pieces;
        // A null piece means that nothing can be taken yet; an empty one that is not null would be
        // collected and fail the comparison.
        for (QByteArray piece = splitter.next(m_client.get(), utf8); !piece.isNull(); piece = splitter.next(m_client.get(), utf8))
            pieces << piece;
        QCOMPARE(pieces, expected);
    }

    // A line that arrives in parts comes once its end is there.
    void lineInParts()
    {
        const LineSplitter splitter(8);
        m_peer->write("abc");
        QTRY_COMPARE(m_client->bytesAvailable(), qint64(3));
        QVERIFY(splitter.next(m_client.get(), true).isNull());
        m_peer->write("d\r\n");
        // Six bytes, not three: the call that returned null has left "abc" in the socket's buffer.
        QTRY_COMPARE(m_client->bytesAvailable(), qint64(6));
        QCOMPARE(splitter.next(m_client.get(), true), QByteArray("abcd\n"));
    }

    void cutLength_data()
    {
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<int>("length");

        QTest::newRow("ASCII") << QByteArray("abcd") << true << 4;
        QTest::newRow("trailing CR") << QByteArray("abc\r") << true << 3;
        QTest::newRow("trailing CR, Latin-1") << QByteArray("abc\r") << false << 3;
        QTest::newRow("lead byte of two") << QByteArray("abc\xc3") << true << 3;
        QTest::newRow("two of three") << QByteArray("ab\xe2\x82") << true << 2;
        // The lead byte 0xf0 announces four bytes and only three are there, so the cut goes before
        // it and leaves just "a".
        QTest::newRow("three of four") << QByteArray("a\xf0\x9f\x98") << true << 1;
        QTest::newRow("whole two-byte") << QByteArray("ab\xc3\xa9") << true << 4;
        // Each byte is a character of its own in Latin-1, so the same bytes that are cut to 2 as
        // UTF-8 stay at 4.
        QTest::newRow("Latin-1 keeps all") << QByteArray("ab\xe2\x82") << false << 4;
    }

    void cutLength()
    {
        QFETCH(QByteArray, piece);
        QFETCH(bool, utf8);
        QFETCH(int, length);
        QCOMPARE(LineSplitter::cutLength(piece, utf8), length);
    }

private:
    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_client;
    std::unique_ptr<QTcpSocket> m_peer;
};

QTEST_GUILESS_MAIN(TestLineSplitter)
#include "tst_linesplitter.moc"
