#include "message_boxes.h"

#include <QApplication>
#include <QMessageBox>

MessageBoxAnswerer::MessageBoxAnswerer()
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            m_texts.push_back(box->text().toStdString());
            box->accept();
        }
    });
    m_timer.start();
}

MessageBoxAnswerer::~MessageBoxAnswerer() = default;
