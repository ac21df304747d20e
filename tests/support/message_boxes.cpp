/*
 * A repeating timer looks for an active message box, records its text and accepts it. A modal box
 * runs its own event loop, so the timer fires even while the code that showed the box is blocked.
 */
#include "message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextDocument>

MessageBoxAnswerer::MessageBoxAnswerer()
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            m_texts.push_back(box->text().toStdString());
            if (box->textFormat() == Qt::RichText ||
                (box->textFormat() == Qt::AutoText && Qt::mightBeRichText(box->text())))
                m_markup.push_back(m_texts.back());
            box->accept();
        }
    });
    m_timer.start();
}

MessageBoxAnswerer::~MessageBoxAnswerer() = default;
